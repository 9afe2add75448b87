#pragma once

#include <QRectF>
#include <QSize>

#include <functional>

class QPainter;

namespace pv {

/// Draws a `size` look that stays the same along each side further than `corner` from it (a rounded outline)
/// at a fraction of its cost: `draw(QPainter&, const QRectF &rect)` draws it into a small image
/// `2 * corner + 1` a side at `ratio` pixels a point, whose corners are copied with `painter` and whose middle
/// row and column are stretched over `size`. A side no longer than that is drawn whole; so is everything at a
/// fractional pixel ratio, where a piece would not line up with the pixels.
void drawNinePieces(QPainter &painter, QSize size, qreal ratio, QSize corner,
                    const std::function<void(QPainter &, const QRectF &)> &draw);

} // namespace pv
