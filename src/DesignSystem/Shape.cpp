/*
 * Builds rounded outlines; a 30 by 16 capsule gets radius 8, so its short ends are half circles.
 */
#include "DesignSystem/Shape.h"

#include <algorithm>

namespace pv::shape {

QPainterPath rounded(const QRectF &rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath capsule(const QRectF &rect) { return rounded(rect, std::min(rect.width(), rect.height()) / 2); }

} // namespace pv::shape
