#pragma once

#include "Tools/Language/TranslateLanguage.h"
#include "Tools/Language/TranslateOutputFormat.h"

/// The translate tool's settings: the target language and what text documents are saved as.
struct TranslateOptions {
    TranslateLanguage target = TranslateLanguage::spanish;
    TranslateOutputFormat textOutput = TranslateOutputFormat::docx;

    friend bool operator==(const TranslateOptions &, const TranslateOptions &) = default;
};
