/*
 * Paints a thin vertical rule with equal gaps above and below, and lets the mouse pass through.
 */
#include "UI/Strips/StripDivider.h"

#include "DesignSystem/Colors.h"

#include <QPainter>

StripDivider::StripDivider(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stripDivider"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedWidth(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void StripDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A height of 64 leaves a 24-px rule; at 40 or less nothing is drawn.
    painter.fillRect(QRect(0, inset, 1, std::max(0, height() - 2 * inset)), pv::color(this, Palette::hair));
}
