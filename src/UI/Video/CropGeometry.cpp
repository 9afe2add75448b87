/*
 * Computes crop boxes in fractions of the picture, for moving a box and for dragging one of its
 * corners. `resize` anchors the corner opposite the dragged one, measures the pointer's distance
 * from it and the room on that side, and picks a size from these. It then passes the box through
 * `move` with a zero delta to hold it inside.
 */
#include "UI/Video/CropGeometry.h"

#include <algorithm>
#include <cmath>

namespace CropGeometry {

namespace {

QPointF fixedCorner(const QRectF &rect, Corner dragged)
{
    switch (dragged) {
    case Corner::topLeft: return {rect.right(), rect.bottom()};
    case Corner::topRight: return {rect.left(), rect.bottom()};
    case Corner::bottomLeft: return {rect.right(), rect.top()};
    case Corner::bottomRight: return {rect.left(), rect.top()};
    }
    return rect.topLeft();
}

} // namespace

const QList<Corner> &allCorners()
{
    static const QList<Corner> corners{Corner::topLeft, Corner::topRight, Corner::bottomLeft, Corner::bottomRight};
    return corners;
}

QPointF point(Corner corner, const QRectF &rect)
{
    switch (corner) {
    case Corner::topLeft: return {rect.left(), rect.top()};
    case Corner::topRight: return {rect.right(), rect.top()};
    case Corner::bottomLeft: return {rect.left(), rect.bottom()};
    case Corner::bottomRight: return {rect.right(), rect.bottom()};
    }
    return rect.topLeft();
}

QRectF move(const QRectF &rect, const QSizeF &delta)
{
    const double w = rect.width();
    const double h = rect.height();
    const double x1 = std::max(0.0, rect.x() + delta.width());
    const double y1 = std::max(0.0, rect.y() + delta.height());
    // With width 0.4, an x of 0.5 moved by 0.3 gives 0.8 and is held at 1 - 0.4 = 0.6; a side
    // longer than 1 makes that bound 0.
    return {std::min(std::max(0.0, 1 - w), x1), std::min(std::max(0.0, 1 - h), y1), w, h};
}

QRectF resize(const QRectF &rect, Corner corner, const QPointF &target, std::optional<double> normAspect)
{
    const QPointF fixed = fixedCorner(rect, corner);
    const QPointF p(std::clamp(target.x(), 0.0, 1.0), std::clamp(target.y(), 0.0, 1.0));
    const double sx = p.x() >= fixed.x() ? 1 : -1;
    const double sy = p.y() >= fixed.y() ? 1 : -1;
    const double roomX = sx > 0 ? 1 - fixed.x() : fixed.x();
    const double roomY = sy > 0 ? 1 - fixed.y() : fixed.y();
    const double dx = std::abs(p.x() - fixed.x());
    const double dy = std::abs(p.y() - fixed.y());
    double w = 0;
    double h = 0;
    if (normAspect && *normAspect > 0) {
        const double a = *normAspect;
        // Only the horizontal distance sizes the box; the vertical position only picks the side.
        w = std::max(minimumSide, std::min(a * roomY, std::min(roomX, dx)));
        h = w / a;
        // Happens when the minimum width wins over the room: with an aspect of 0.5 and 0.1 of
        // height left, w = 0.06 gives h = 0.12, so h drops to 0.1 and w to 0.05, below the
        // minimum.
        if (h > roomY) {
            h = roomY;
            w = roomY * a;
        }
    } else {
        w = std::min(std::max(minimumSide, dx), std::max(minimumSide, roomX));
        h = std::min(std::max(minimumSide, dy), std::max(minimumSide, roomY));
    }
    // The smaller of the fixed and the moving coordinate is the box's left or top, whichever way
    // it was flipped.
    const QRectF sized(std::min(fixed.x() + sx * w, fixed.x()), std::min(fixed.y() + sy * h, fixed.y()), w, h);
    // The minimum side can push the box past an edge with no room left; it moves back inside instead.
    return move(sized, QSizeF(0, 0));
}

} // namespace CropGeometry
