#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

/// The frame every merged clip is fitted into: the first clip's size, or a landscape, portrait or square
/// frame sized after the longest side among the clips.
enum class MergeCanvas { matchFirst, landscape, portrait, square };

namespace MergeCanvases {

/// Every case, in this order.
const QList<MergeCanvas> &allCases();
/// "matchFirst", "landscape", "portrait", "square" (also the case's id).
QString toString(MergeCanvas canvas);
/// The case with exactly that value, or nothing.
std::optional<MergeCanvas> fromString(const QString &value);

/// The canvas for clips seen at `displaySizes` (pixels). Sizes with a side of 0 or less are ignored; when
/// none is left the canvas is 1920 × 1080 whatever the case. With m the longest side of the rest, L = m and
/// S = m × 9 / 16 (each rounded, halves away from zero): matchFirst is the first size rounded, landscape
/// L × S, portrait S × L, square L × L; every side is then made even (2 below 3, else rounded down to even).
QSizeF size(MergeCanvas canvas, const QList<QSizeF> &displaySizes);

} // namespace MergeCanvases

/// The merge tool's settings.
struct MergeOptions {
    MergeCanvas canvas = MergeCanvas::matchFirst;
    bool operator==(const MergeOptions &) const = default;
};
