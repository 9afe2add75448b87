#pragma once

#include <QString>

#include <optional>

/// The make-searchable tool's settings. A plain value owned by its model.
struct PdfOCROptions {
    /// The language to read, as a code from OCRLanguageCatalog ("en-US", "de-DE"); nothing reads with
    /// automatic detection.
    std::optional<QString> language;

    bool operator==(const PdfOCROptions &) const = default;
};
