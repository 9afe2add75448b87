#pragma once

#include "DesignSystem/Glass.h"

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

namespace pv {

/// A look that stays the same along each side further in than `corner` points from it (a rounded fill, its
/// outline, its shadow) kept small: `piece` is the look drawn at `pieceSize(size, corner)`, and `drawPiece`
/// puts it over a `size` rect, its corners as they are and its one-pixel middle row and column stretched.
/// A side no longer than the piece is drawn whole. GUI thread.
namespace glass_pixmaps {

/// The size to draw the piece of a `size` look at: each side at most `2 * corner + 1`.
QSize pieceSize(QSize size, QSize corner);

/// The piece kept in `QPixmapCache` under `key` (which must name everything the look depends on, its size
/// and pixel ratio included), drawn with `draw(QPainter&, QRectF)` at `ratio` pixels a point when missing.
QPixmap cachedPiece(const QString &key, QSize piece, qreal ratio,
                    const std::function<void(QPainter &, const QRectF &)> &draw);

/// Draws `piece`, made at `pieceSize(target.size(), corner)`, over `target`.
void drawPiece(QPainter &painter, const QRect &target, const QPixmap &piece, QSize corner);

} // namespace glass_pixmaps

/// The glass fill of `rect` (under the content) and its edge (over it): `paintGlassFill` and `paintGlassEdge`
/// drawn once per size of piece, look and pixel ratio, then copied. At a fractional pixel ratio, where a piece
/// would not line up with the pixels, the whole surface is the piece.
void paintCachedGlassFill(QPainter &painter, const GlassContext &context, const QRect &rect, const GlassSpec &spec);
void paintCachedGlassEdge(QPainter &painter, const GlassContext &context, const QRect &rect, const GlassSpec &spec);

} // namespace pv
