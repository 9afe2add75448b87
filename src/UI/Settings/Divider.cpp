/*
 * Paints a one-pixel line, asking for the separator colour at each paint so that nothing stored
 * can go stale.
 */
#include "UI/Settings/Divider.h"

#include "DesignSystem/Colors.h"

#include <QPainter>

Divider::Divider(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Divider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), pv::color(this, Palette::separator));
}
