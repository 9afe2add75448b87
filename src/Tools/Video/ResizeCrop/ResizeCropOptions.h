#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

/// The shape of crop the user picked.
enum class CropAspect { original, r9x16, r1x1, r16x9, r4x5, free };

namespace CropAspects {

/// Every case, in the picker's order.
const QList<CropAspect> &allCases();
/// "original", "r9x16", "r1x1", "r16x9", "r4x5", "free" (also the case's id).
QString toString(CropAspect aspect);
/// The case with exactly that value, or nothing.
std::optional<CropAspect> fromString(const QString &value);
/// "Original", "9:16", "1:1", "16:9", "4:5", "Free".
QString title(CropAspect aspect);
/// Width over height; none for original and free.
std::optional<double> ratio(CropAspect aspect);

} // namespace CropAspects

/// The resize-and-crop tool's settings. All geometry is in display pixels (the upright picture).
struct ResizeCropOptions {
    /// The largest side a typed output size may ask for: beyond it a frame would need gigabytes.
    static constexpr int maxSide = 8192;

    /// Only the editors and `centeredCrop` read it; the export does not.
    CropAspect aspect = CropAspect::original;
    /// The kept region as fractions of the upright frame, origin top-left, y downward.
    QRectF cropNorm{0, 0, 1, 1};
    bool resizeEnabled = false;
    int outputWidth = 0;
    int outputHeight = 0;

    /// The largest rectangle of the aspect's ratio centred in a frame of `displaySize`; the whole frame for
    /// an aspect without ratio or a frame with a side of 0 or less.
    static QRectF centeredCrop(CropAspect aspect, const QSizeF &displaySize);
    /// The crop in pixels, each side made even with `evenDim`.
    QSizeF cropPixelSize(const QSizeF &displaySize) const;
    /// The typed size (each side held to `maxSide`, made even) when resizing is on and both sides are at
    /// least 2, else the crop's size.
    QSizeF outputPixelSize(const QSizeF &displaySize) const;

    /// Rounded (halves away from zero), then 2 below 3, otherwise rounded down to even.
    static double evenDim(double value);

    bool operator==(const ResizeCropOptions &) const = default;
};
