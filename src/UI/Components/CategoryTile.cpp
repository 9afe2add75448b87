/*
 * Paints a category tile in three layers: the gradient square, a lit rim, then the white symbol on
 * top. The widget has a fixed whole-pixel size, while the drawing uses the exact side, from which
 * the corner radius and symbol size are also derived.
 */
#include "UI/Components/CategoryTile.h"

#include "UI/Components/CatalogueColors.h"

#include "DesignSystem/Shape.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

CategoryTile::CategoryTile(ToolCategory category, double size, QWidget *parent)
    : QWidget(parent), m_category(category), m_size(size)
{
    setObjectName(QStringLiteral("categoryTile"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Rounding up leaves room for the whole square: a side of 22.5 gives a 23-pixel widget.
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
}

QSize CategoryTile::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void CategoryTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, m_size, m_size);
    const double radius = cornerRadius(m_size);
    painter.fillPath(pv::shape::rounded(square, radius), Palette::tileGradient(CatalogueColors::hue(m_category), square));

    // A 1-px rim inside the shape, lit at the top and fading out by the middle.
    QLinearGradient rim(square.topLeft(), QPointF(square.left(), square.center().y()));
    rim.setColorAt(0, pv::white(0.25));
    rim.setColorAt(1, pv::white(0));
    painter.setPen(QPen(QBrush(rim), 1));
    painter.setBrush(Qt::NoBrush);
    // A 1-wide pen spreads half a unit to each side of its path, so the half-unit inset keeps the
    // rim inside the tile. The radius shrinks by the same amount to follow the outer curve, and
    // stops at zero for very small tiles.
    painter.drawPath(pv::shape::rounded(square.adjusted(0.5, 0.5, -0.5, -0.5), std::max(0.0, radius - 0.5)));

    const double side = symbolSize(m_size);
    // A side of 22 gives 12.76, so a 13-pixel symbol, placed from 4.5 to 17.5 on both axes.
    const int px = int(std::lround(side));
    const QPixmap glyph = pv::symbolPixmap(ToolCategories::tileSymbol(m_category), px, Qt::white, devicePixelRatioF());
    const QRectF target(square.center().x() - px / 2.0, square.center().y() - px / 2.0, px, px);
    // The source rectangle is the pixmap's full size in device pixels, so on a high-density screen
    // the whole symbol is scaled into the target.
    painter.drawPixmap(target, glyph, QRectF(glyph.rect()));
}
