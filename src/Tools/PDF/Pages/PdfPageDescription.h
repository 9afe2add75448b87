#pragma once

#include <QHashFunctions>
#include <QUrl>

/// One page to be written into an output document: page `sourceIndex` (from 0) of `sourceURL`, turned by
/// `rotation` degrees on top of its own rotation (0 leaves it as stored). A plain value.
struct PdfPageSpec {
    QUrl sourceURL;
    qint64 sourceIndex = 0;
    qint64 rotation = 0;

    bool operator==(const PdfPageSpec &) const = default;
};

size_t qHash(const PdfPageSpec &spec, size_t seed = 0);
