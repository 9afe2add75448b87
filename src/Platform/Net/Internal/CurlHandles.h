#pragma once

// One owner per libcurl object. Internal to Platform/Net: include only from .cpp files of this layer.

#include <curl/curl.h>

#include <memory>

namespace Curl {

struct EasyCleanup {
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
/// One transfer's handle.
using EasyPtr = std::unique_ptr<CURL, EasyCleanup>;

} // namespace Curl
