#pragma once

#include "Platform/Core/CancelToken.h"
#include "Platform/Vision/ForegroundInstances.h"
#include "Tools/AI/RemoveBackground/RemoveBgOptions.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QSize>
#include <QSizeF>
#include <QUrl>

#include <optional>

class SubjectModel;

/// Cuts the subjects out of a photo. The job calls `removeBackground`; the tool's screen calls `detect` once
/// per photo and builds its subject picker and preview from the kept `Detection` with the finer operations.
/// Bitmaps made here are 32-bit ARGB with premultiplied alpha. Stateless: any thread, several at once.
namespace BackgroundRemover {

/// One segmentation of a photo, kept by the caller for its later cut-outs and thumbnails.
struct Detection {
    QImage image;                  ///< the upright photo it was run on, 32-bit ARGB
    QImage mask;                   ///< the model's foreground mask, 8-bit grey, the photo's size
    ForegroundInstances instances; ///< the subjects of the mask, numbered from 1, largest first

    QSize pixelSize() const { return image.size(); }
    /// Every subject's index, ascending.
    QSet<int> allInstances() const;
};

/// Segments the upright `image` with `model`. Throws ToolError "Pellovane couldn't process this image." (with
/// the model's message) when segmentation fails, the model's own ToolError when it is missing or cannot be
/// loaded, NoSubjectError when no subject covers 1 % of the photo, Cancelled.
Detection detect(const QImage &image, const SubjectModel &model, const CancelToken &cancel);

/// Subject `index` alone, cropped to its own extent; nothing for an index the detection does not hold.
std::optional<QImage> thumbnail(const Detection &detection, int index);

/// The subjects of `keeping` that the detection holds, at the photo's full size, everything else
/// transparent; a fully transparent picture when none of them is held. The mask's soft edges are kept.
QImage cutout(const Detection &detection, const QSet<int> &keeping);

/// The pictures drawn over one another in list order (later ones on top) on a canvas as large as the largest
/// of them; a transparent picture of `size` for an empty list; nothing when drawing fails.
std::optional<QImage> composite(const QList<QImage> &images, QSize size);

/// `image` on `background`: itself for `transparent`, else drawn over the solid colour (opaque everywhere).
/// The input unchanged when the new picture cannot be made.
QImage applyBackground(const QImage &image, RemoveBgBackground background);

/// `image` reduced so that its longer side is at most `maxLongSide` (each side rounded half away from zero,
/// at least 1), or the image itself when it already fits or cannot be reduced.
QImage downscaled(const QImage &image, int maxLongSide);

/// A fully transparent picture of `size` truncated to whole pixels, at least 1 by 1.
QImage transparentImage(QSizeF size);

/// Writes `image` as a PNG without metadata to the local file `url`, which must not exist yet. Throws
/// ToolError "Pellovane couldn't create the PNG file." when the file cannot be created, "Pellovane couldn't
/// finish writing the PNG file." when encoding or writing fails (a partial file is removed).
void writePNG(const QImage &image, const QUrl &url);

/// The whole run: loads the photo upright (its first image only), detects its subjects, cuts out those of
/// `keeping` that exist (all subjects when `keeping` is nothing or names none of them), puts them on the
/// options' background and writes the PNG to `destination`. Throws ToolError "Pellovane couldn't read this
/// image." for an unreadable photo and passes on the failures of the steps; Cancelled.
void removeBackground(const QUrl &source, const QUrl &destination, const RemoveBgOptions &options,
                      const std::optional<QSet<int>> &keeping, const SubjectModel &model, const CancelToken &cancel);

} // namespace BackgroundRemover
