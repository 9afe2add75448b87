#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

/// The arithmetic of the crop box on normalised rectangles (fractions of the picture, origin top-left, y
/// downward; (0, 0, 1, 1) is the whole picture). Knows nothing of views or pixels. Every result lies inside the
/// picture. Any thread.
namespace CropGeometry {

enum class Corner { topLeft, topRight, bottomLeft, bottomRight };

/// The four corners in handle order.
const QList<Corner> &allCorners();
/// The smallest side a corner drag leaves, as a fraction of the picture.
constexpr double minimumSide = 0.06;

/// The point of `corner` of `rect`.
QPointF point(Corner corner, const QRectF &rect);
/// `rect` moved by `delta` (normalised dx, dy) and held inside the picture; its size never changes, and a side
/// longer than the picture is pinned to 0.
QRectF move(const QRectF &rect, const QSizeF &delta);
/// `rect` with `corner` dragged to `target` while the opposite corner stays put: free when `normAspect` is absent
/// or not positive, else of that width over height (in normalised units). The box flips across the fixed corner
/// with the pointer; each side is at least `minimumSide` (except where the picture's edge leaves a fixed-aspect
/// box less room), and a box the minimum pushes past an edge is shifted back inside.
QRectF resize(const QRectF &rect, Corner corner, const QPointF &target, std::optional<double> normAspect);

} // namespace CropGeometry
