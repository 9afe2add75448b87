#pragma once

#include "Platform/Core/CancelToken.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

/// What a watermark editor lays its layers over, read from the file: a photo decoded upright, or the size of a
/// PDF's first page as it is stamped. Blocking: a view runs it through its BackgroundWork. Any thread.
namespace WatermarkBackdrop {

enum class Source {
    /// The photo itself, upright, as the preview's base.
    photo,
    /// Only the first page's size as it is shown (its /Rotate applied); the page's thumbnail stays the base.
    pdfFirstPage,
};

struct Backdrop {
    /// The decoded photo; null for a page, and for a photo that cannot be decoded.
    QImage picture;
    /// The frame's size where it is read apart from a picture (a page's); none when it cannot be read.
    std::optional<QSizeF> frameSize;
};

/// Reads `source` from the file at `path`, a photo fitted into a square of `maxPixelSide` pixels under the
/// thumbnailer's size limits. A file that cannot be read gives an empty backdrop (the reason is logged).
/// Throws Cancelled when `cancel` fires.
Backdrop read(const QString &path, Source source, int maxPixelSide, const CancelToken &cancel);

} // namespace WatermarkBackdrop
