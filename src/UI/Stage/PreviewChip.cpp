/*
 * Paints one line of text on rounded glass, measuring and drawing it with the same font so the
 * chip fits its text.
 */
#include "UI/Stage/PreviewChip.h"

#include "UI/Stage/StagePaint.h"

#include <QPainter>

namespace {

QFont chipFont() { return StagePaint::font(11.5, QFont::DemiBold); }

} // namespace

PreviewChip::PreviewChip(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    setObjectName(QStringLiteral("previewChip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PreviewChip::setText(const QString &text)
{
    // An unchanged text skips the announcement, the new layout and the repaint.
    if (text == m_text)
        return;
    m_text = text;
    paintedTextChanged(this);
    updateGeometry();
    update();
}

QSize PreviewChip::sizeHint() const
{
    // Rounded up, plus the 10 px that painting leaves at either side: 40.2 gives 41 + 20 = 61.
    return {int(std::ceil(QFontMetricsF(chipFont()).horizontalAdvance(m_text))) + 20, chipHeight};
}

void PreviewChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF box = rect();
    StagePaint::paintMediaGlass(painter, box, box.height() / 2);
    painter.setFont(chipFont());
    painter.setPen(Qt::white);
    painter.drawText(box.adjusted(10, 0, -10, 0), Qt::AlignCenter, m_text);
}
