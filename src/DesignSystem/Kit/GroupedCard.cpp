/*
 * Stacks rows in a card with thin dividers between them, and paints the rounded surface and border
 * behind. The dividers are widgets in the same layout as the rows.
 */
#include "DesignSystem/Kit/GroupedCard.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Surface.h"

#include <QPainter>
#include <QVBoxLayout>

namespace pv {

RowSeparator::RowSeparator(QWidget *parent, int inset) : QWidget(parent), m_inset(inset)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RowSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The gap stays on the leading side: at width 300 and inset 12 the line covers 12 to 300 left
    // to right, and 0 to 288 right to left.
    const int start = layoutDirection() == Qt::LeftToRight ? m_inset : 0;
    painter.fillRect(QRect(start, 0, std::max(0, width() - m_inset), 1), color(this, Palette::separator));
}

GroupedCard::GroupedCard(QWidget *parent, int separatorInset)
    : QWidget(parent), m_rows(new QVBoxLayout(this)), m_separatorInset(separatorInset)
{
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
}

void GroupedCard::addRow(QWidget *row)
{
    if (m_rows->count() > 0)
        m_rows->addWidget(new RowSeparator(this, m_separatorInset));
    m_rows->addWidget(row);
}

void GroupedCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outline = QRectF(rect());
    surface::fill(painter, this, shape::rounded(outline, radius), color(this, Palette::groupedSurface));
    painter.setPen(QPen(color(this, Palette::separator), 1.0));
    // Half a pixel in, the 1-px pen fills whole pixels along the straight sides instead of being
    // cut off by the widget's bounds.
    painter.drawPath(shape::rounded(outline.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
}

} // namespace pv
