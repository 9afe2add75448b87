#include "DesignSystem/Kit/GlassPixmaps.h"

#include "DesignSystem/GlassPieces.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QTileRules> // and qDrawBorderPixmap

#include <algorithm>
#include <cmath>

namespace pv {

namespace glass_pixmaps {

QSize pieceSize(QSize size, QSize corner)
{
    return QSize(std::min(size.width(), 2 * corner.width() + 1), std::min(size.height(), 2 * corner.height() + 1));
}

QPixmap cachedPiece(const QString &key, QSize piece, qreal ratio,
                    const std::function<void(QPainter &, const QRectF &)> &draw)
{
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap((QSizeF(piece) * ratio).toSize().expandedTo(QSize(1, 1)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        draw(painter, QRectF(QPointF(), QSizeF(piece)));
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void drawPiece(QPainter &painter, const QRect &target, const QPixmap &piece, QSize corner)
{
    if (target.isEmpty() || piece.isNull())
        return;
    painter.save();
    // A stretched middle sampled with its neighbours would blend the corners into it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QSize whole = pieceSize(target.size(), corner);
    if (whole == target.size()) {
        painter.drawPixmap(target, piece);
    } else {
        // A side kept whole has no middle: its two halves are its "corners".
        const int left = whole.width() == target.width() ? target.width() / 2 : corner.width();
        const int top = whole.height() == target.height() ? target.height() / 2 : corner.height();
        const QMargins margins(left, top, whole.width() - left - (whole.width() == target.width() ? 0 : 1),
                               whole.height() - top - (whole.height() == target.height() ? 0 : 1));
        const int scale = qRound(piece.devicePixelRatio());
        qDrawBorderPixmap(&painter, target, margins, piece, piece.rect(), margins * scale, QTileRules(Qt::StretchTile));
    }
    painter.restore();
}

} // namespace glass_pixmaps

namespace {

using glass_pixmaps::cachedPiece;
using glass_pixmaps::drawPiece;
using glass_pixmaps::pieceSize;

// The pixel ratio painted at: that of what the painter's engine draws into (a widget rendered into an image
// paints with a painter begun on the widget).
qreal pixelRatio(QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    const QPaintDevice *device = engine && engine->paintDevice() ? engine->paintDevice() : painter.device();
    return device->devicePixelRatioF();
}

// Pieces line up with the pixels only at a whole pixel ratio; elsewhere the whole surface is one piece.
QSize cornerAt(QSize corner, QSize size, qreal ratio)
{
    const bool whole = std::abs(ratio - std::round(ratio)) > 1e-9 || ratio < 1;
    return whole ? size : corner;
}

QString lookKey(const char *part, const GlassContext &context, const GlassSpec &spec, QSize piece, qreal ratio)
{
    return QStringLiteral("pv.glass.%1/%2x%3@%4/%5%6/%7%8%9%10")
        .arg(QLatin1String(part))
        .arg(piece.width())
        .arg(piece.height())
        .arg(ratio)
        .arg(spec.shape == GlassSpec::Shape::capsule ? QStringLiteral("c") : QString::number(spec.radius))
        .arg(spec.overlay ? 'o' : '-')
        .arg(context.dark ? 'd' : 'l')
        .arg(int(context.rendering))
        .arg(context.reduceTransparency ? 'r' : '-')
        .arg(context.increasedContrast ? 'i' : '-');
}

} // namespace

void paintCachedGlassFill(QPainter &painter, const GlassContext &context, const QRect &rect, const GlassSpec &spec)
{
    const qreal ratio = pixelRatio(painter);
    const QSize corner = cornerAt(glassFillCorner(spec, rect.size()), rect.size(), ratio);
    const QSize piece = pieceSize(rect.size(), corner);
    // A capsule's piece is round at its own height: the whole height is part of the look.
    const QPixmap pixmap = cachedPiece(lookKey("fill", context, spec, piece, ratio), piece, ratio,
                                       [&](QPainter &p, const QRectF &area) { paintGlassFill(p, context, area, spec); });
    drawPiece(painter, rect, pixmap, corner);
}

void paintCachedGlassEdge(QPainter &painter, const GlassContext &context, const QRect &rect, const GlassSpec &spec)
{
    const qreal ratio = pixelRatio(painter);
    const QSize corner = cornerAt(glassEdgeCorner(spec, rect.size()), rect.size(), ratio);
    const QSize piece = pieceSize(rect.size(), corner);
    // The light's reach follows the whole surface's height, not the piece's.
    const double reach = glassLightReach(rect.height());
    const QString key = lookKey("edge", context, spec, piece, ratio) + QLatin1Char('/') + QString::number(reach);
    const QPixmap pixmap = cachedPiece(key, piece, ratio, [&](QPainter &p, const QRectF &area) {
        paintGlassEdgePiece(p, context, area, spec, reach);
    });
    drawPiece(painter, rect, pixmap, corner);
}

} // namespace pv
