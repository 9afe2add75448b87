#include "DesignSystem/Kit/GroupedCard.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Shape.h"

#include <QPainter>
#include <QVBoxLayout>

namespace pv {

RowSeparator::RowSeparator(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RowSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int start = layoutDirection() == Qt::LeftToRight ? leadingInset : 0;
    painter.fillRect(QRect(start, 0, std::max(0, width() - leadingInset), 1), color(this, Palette::separator));
}

GroupedCard::GroupedCard(QWidget *parent) : QWidget(parent), m_rows(new QVBoxLayout(this))
{
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
}

void GroupedCard::addRow(QWidget *row)
{
    if (m_rows->count() > 0)
        m_rows->addWidget(new RowSeparator(this));
    m_rows->addWidget(row);
}

void GroupedCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outline = QRectF(rect());
    painter.fillPath(shape::rounded(outline, radius), color(this, Palette::groupedSurface));
    painter.setPen(QPen(color(this, Palette::separator), 1.0));
    painter.drawPath(shape::rounded(outline.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
}

} // namespace pv
