/*
 * Paints a card and a divider that store no colours: each repaint asks the design system for them,
 * passing the widget itself.
 */
#include "UI/Components/InsetCard.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Glass.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QPainter>

InsetCard::InsetCard(QWidget *parent) : QWidget(parent) {}

void InsetCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    pv::paintInset(painter, this, pv::shape::rounded(QRectF(rect()), 18));
}

Hairline::Hairline(QWidget *parent) : QWidget(parent)
{
    // Only the height is fixed; the width is left to the layout.
    setFixedHeight(1);
}

void Hairline::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), pv::color(this, Palette::hair));
}
