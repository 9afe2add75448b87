#include "DesignSystem/Kit/NinePieces.h"

#include <QImage>
#include <QList>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pv {

namespace {

// One side cut in three: from the piece's `[from, from + length)` to the whole's `[to, to + stretch)`.
struct Span {
    int from, length, to, stretch;
};

// The spans of a `whole`-long side drawn from a piece keeping `corner` at each end with one unit between.
QList<Span> spans(int whole, int piece, int corner)
{
    if (piece == whole)
        return {{0, whole, 0, whole}};
    return {{0, corner, 0, corner}, {corner, 1, corner, whole - 2 * corner}, {piece - corner, corner, whole - corner, corner}};
}

} // namespace

void drawNinePieces(QPainter &painter, QSize size, qreal ratio, QSize corner,
                    const std::function<void(QPainter &, const QRectF &)> &draw)
{
    const int scale = qRound(ratio);
    const QSize small(std::min(size.width(), 2 * corner.width() + 1), std::min(size.height(), 2 * corner.height() + 1));
    if (scale < 1 || std::abs(ratio - scale) > 1e-9 || small == size) {
        draw(painter, QRectF(QPointF(), QSizeF(size)));
        return;
    }
    QImage piece(small * scale, QImage::Format_ARGB32_Premultiplied);
    piece.setDevicePixelRatio(ratio);
    piece.fill(Qt::transparent);
    {
        QPainter piecePainter(&piece);
        draw(piecePainter, QRectF(QPointF(), QSizeF(small)));
    }
    painter.save();
    // The middle row and column are the same all along: repeated, never blended.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const Span &row : spans(size.height(), small.height(), corner.height()))
        for (const Span &column : spans(size.width(), small.width(), corner.width()))
            painter.drawImage(QRectF(column.to, row.to, column.stretch, row.stretch), piece,
                              QRectF(column.from * scale, row.from * scale, column.length * scale, row.length * scale));
    painter.restore();
}

} // namespace pv
