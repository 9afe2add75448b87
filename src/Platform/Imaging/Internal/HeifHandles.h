/*
 * Ties each libheif object to its matching release function through `unique_ptr`, so early returns
 * and exceptions free it, and turns libheif's error structs into a test and a text.
 */
#pragma once

// Owners of libheif's C objects.

#include <libheif/heif.h>

#include <QString>

#include <memory>

namespace HeifHandles {

// `unique_ptr` calls a deleter only for a non-null pointer, so these need no null check. Each
// object type has its own release function, and they must not be interchanged.
struct ContextFree { void operator()(heif_context *c) const { heif_context_free(c); } };
struct HandleRelease { void operator()(heif_image_handle *h) const { heif_image_handle_release(h); } };
struct ImageRelease { void operator()(heif_image *i) const { heif_image_release(i); } };
struct EncoderRelease { void operator()(heif_encoder *e) const { heif_encoder_release(e); } };
struct DecodingOptionsFree { void operator()(heif_decoding_options *o) const { heif_decoding_options_free(o); } };
struct EncodingOptionsFree { void operator()(heif_encoding_options *o) const { heif_encoding_options_free(o); } };

using ContextPtr = std::unique_ptr<heif_context, ContextFree>;
using HandlePtr = std::unique_ptr<heif_image_handle, HandleRelease>;
using ImagePtr = std::unique_ptr<heif_image, ImageRelease>;
using EncoderPtr = std::unique_ptr<heif_encoder, EncoderRelease>;
using DecodingOptionsPtr = std::unique_ptr<heif_decoding_options, DecodingOptionsFree>;
using EncodingOptionsPtr = std::unique_ptr<heif_encoding_options, EncodingOptionsFree>;

// The message pointer is checked because building a string from null would lose the reason; the
// fallback keeps the text non-empty.
inline QString text(const heif_error &error)
{
    return QString::fromUtf8(error.message ? error.message : "unknown libheif error");
}

inline bool failed(const heif_error &error) { return error.code != heif_error_Ok; }

} // namespace HeifHandles
