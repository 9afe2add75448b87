/*
 * Paints a line of text through kept layouts: it elides to the width, looks the result up by font
 * and shown string, lays it out on a miss, then places it by hand and clips it if it is larger
 * than the rectangle.
 */
#include "UI/Stage/RowTexts.h"

#include <QFontMetricsF>
#include <QPainter>

void RowTexts::draw(QPainter &painter, const QRectF &rect, Qt::Alignment alignment, const QString &text,
                    std::optional<Qt::TextElideMode> elide)
{
    if (text.isEmpty() || rect.isEmpty())
        return;
    const QFont font = painter.font();
    const QString shown = elide ? QFontMetricsF(font, painter.device()).elidedText(text, *elide, rect.width()) : text;
    // The null character marks where the font key ends, so a font and a text cannot run together
    // into another pair's key.
    const QString key = font.key() + QChar(0) + shown;
    auto kept = m_kept.find(key);
    if (kept == m_kept.end()) {
        if (m_kept.size() >= mostKept)
            m_kept.clear();
        QStaticText laidOut(shown);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), font);
        kept = m_kept.insert(key, laidOut);
    }
    const QSizeF size = kept->size();
    QPointF at = rect.topLeft();
    // A static text is drawn from its top left, so alignment is an offset here: 60 px centred in
    // 100 starts 20 px in.
    if (alignment & Qt::AlignRight)
        at.rx() = rect.right() - size.width();
    else if (alignment & Qt::AlignHCenter)
        at.rx() += (rect.width() - size.width()) / 2;
    if (alignment & Qt::AlignBottom)
        at.ry() = rect.bottom() - size.height();
    else if (alignment & Qt::AlignVCenter)
        at.ry() += (rect.height() - size.height()) / 2;
    const bool overflows = size.width() > rect.width() || size.height() > rect.height();
    if (overflows) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    painter.drawStaticText(at, *kept);
    if (overflows)
        painter.restore();
}
