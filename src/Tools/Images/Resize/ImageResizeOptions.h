#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

/// How the resize tool finds its target size.
enum class ImageResizeMode { longestSide, percentage };

namespace ImageResizeModes {

/// Every mode, in the order the picker lists them.
const QList<ImageResizeMode> &allCases();
/// Stable raw value (also the mode's id): "longestSide", "percentage".
QString toString(ImageResizeMode mode);
std::optional<ImageResizeMode> fromString(const QString &rawValue);
/// "Longest side", "Percentage".
QString title(ImageResizeMode mode);

} // namespace ImageResizeModes

/// The resize tool's settings. A plain value owned by its model and copied into every job.
struct ImageResizeOptions {
    ImageResizeMode mode = ImageResizeMode::longestSide;
    /// Pixels of the longer side in `longestSide` mode.
    int longestSide = 1920;
    /// Scale in percent in `percentage` mode.
    double percentage = 50.0;
    /// Never scale above 100 %.
    bool dontEnlarge = true;
    /// Encoder quality of the written file, 0 to 1 (lossy types only).
    double quality = 0.9;

    /// The pixel size a picture of `size` is resized to: both sides scaled alike, each rounded half away from
    /// zero and at least 1. A size with a side not above 0 comes back unchanged.
    QSizeF targetSize(const QSizeF &size) const;

    bool operator==(const ImageResizeOptions &) const = default;
};
