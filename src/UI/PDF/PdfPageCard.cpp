/*
 * Paints page cards into images, so that showing a page later is a plain image copy. Both kinds of
 * card go through the same steps: a transparent image at the screen's ratio, the paper, the
 * content, and the hairline edge last so that it lies on top. Cards with thumbnails are returned
 * to the caller, while placeholders are kept in a static hash.
 */
#include "UI/PDF/PdfPageCard.h"

#include "DesignSystem/Shape.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QHash>
#include <QPainter>

namespace PdfPageCard {

namespace {

constexpr double kColumnWidth = 104;
constexpr double kLongSide = 138;
constexpr double kRadius = 8;
const QColor kPlaceholder(0xB9, 0xB5, 0xAF);

/// A blank card of `frame` points at `ratio`, with a painter set to draw on it in points.
QImage blank(const QSizeF &frame, qreal ratio)
{
    // Pixels are points times ratio: 104 × 138 points at ratio 2 give 208 × 276 pixels. With the
    // ratio set on the image, painters go on working in points.
    QImage card((frame * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    card.setDevicePixelRatio(ratio);
    card.fill(Qt::transparent);
    return card;
}

void paintPaper(QPainter &painter, const QRectF &frame)
{
    painter.fillPath(pv::shape::rounded(frame, kRadius), Palette::paper);
}

void paintEdge(QPainter &painter, const QRectF &frame)
{
    painter.setPen(QPen(QColor(0, 0, 0, 51), 0.5));
    painter.setBrush(Qt::NoBrush);
    // Half the 0.5-point pen is the inset, which keeps the whole line within the card.
    painter.drawPath(pv::shape::rounded(frame.adjusted(0.25, 0.25, -0.25, -0.25), kRadius));
}

} // namespace

QSizeF size()
{
    return {kColumnWidth, kLongSide};
}

QImage paint(const QImage &thumbnail, qreal ratio)
{
    const QRectF frame(QPointF(0, 0), size());
    QImage card = blank(frame.size(), ratio);
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPaper(painter, frame);
    if (!thumbnail.isNull()) {
        painter.save();
        painter.setClipPath(pv::shape::rounded(frame, kRadius));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The page keeps its proportions and is centred: a square thumbnail becomes 104 × 104
        // points, with 17 points of paper above and below.
        const QSizeF fitted = thumbnail.deviceIndependentSize().scaled(frame.size(), Qt::KeepAspectRatio);
        const QRectF target(frame.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        // Scaled once here to the card's own pixels, so the grid's paint only copies them.
        const QImage scaled = thumbnail.scaled((fitted * ratio).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(target, scaled, QRectF(scaled.rect()));
        painter.restore();
    }
    paintEdge(painter, frame);
    return card;
}

const QImage &placeholder(bool turned, qreal ratio)
{
    static QHash<QPair<bool, qreal>, QImage> made;
    const QPair<bool, qreal> key(turned, ratio);
    if (const auto found = made.constFind(key); found != made.cend())
        return *found;
    const QSizeF frameSize = turned ? size().transposed() : size();
    const QRectF frame(QPointF(0, 0), frameSize);
    QImage card = blank(frameSize, ratio);
    {
        // The inner block ends the painter before the card is stored, since copying an image still
        // being painted on forces a deep copy.
        QPainter painter(&card);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPaper(painter, frame);
        const QPixmap symbol = pv::symbolPixmap(QStringLiteral("doc"), 20, kPlaceholder, ratio);
        const QSizeF symbolSize = QSizeF(symbol.size()) / ratio;
        painter.drawPixmap(QRectF(frame.center() - QPointF(symbolSize.width() / 2, symbolSize.height() / 2), symbolSize),
                           symbol, QRectF(symbol.rect()));
        paintEdge(painter, frame);
    }
    // The reference points into the hash, so use it at once: a later insert for another look may
    // move the entries.
    return *made.insert(key, card);
}

} // namespace PdfPageCard
