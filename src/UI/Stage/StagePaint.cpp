/*
 * Builds the stage views' font and paints their media glass and small glyphs with plain QPainter
 * calls. The two painting functions save the painter first and restore it last, so the caller's
 * pen, brush and hints survive. Nothing is kept between calls.
 */
#include "UI/Stage/StagePaint.h"

#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"
#include "DesignSystem/Typography.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QScreen>

namespace StagePaint {

QFont font(double px, QFont::Weight weight)
{
    QFont result(pv::appFamily());
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // Inverts Qt's step from points to pixels: 12 px at 96 dpi is 9 pt, at 72 dpi 12 pt. Without a
    // screen 96 is taken.
    result.setPointSizeF(px * 72.0 / dpi);
    result.setWeight(weight);
    return result;
}

void paintMediaGlass(QPainter &painter, const QRectF &rect, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = pv::shape::rounded(rect, radius);
    painter.fillPath(path, pv::hex(0x0F0F11, 0.42));
    painter.setPen(QPen(pv::white(0.18), 0.5));
    // A pen straddles its path, so a 0.5-px edge needs a 0.25 inset to stay inside the fill; the
    // radius shrinks by as much to keep the corners concentric.
    painter.drawPath(pv::shape::rounded(rect.adjusted(0.25, 0.25, -0.25, -0.25), radius - 0.25));
    painter.restore();
}

void paintGlyph(QPainter &painter, Glyph glyph, const QRectF &box, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(box.width(), box.height());
    const QRectF square(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    // An eleventh of the side, but at least 1.2: a 22-px glyph gets 2, a 12-px one would get 1.09
    // and is held at 1.2.
    const double line = std::max(1.2, side / 11);
    QPen pen(color, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF circle = square.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    const auto at = [&](double x, double y) { return QPointF(square.left() + x * side, square.top() + y * side); };
    switch (glyph) {
    case Glyph::checkCircle:
        painter.drawEllipse(circle);
        painter.drawPolyline(QPolygonF{at(0.30, 0.52), at(0.45, 0.66), at(0.71, 0.37)});
        break;
    case Glyph::exclamationCircle:
    case Glyph::infoCircle: {
        painter.drawEllipse(circle);
        const bool info = glyph == Glyph::infoCircle;
        painter.drawLine(at(0.5, info ? 0.46 : 0.28), at(0.5, info ? 0.72 : 0.56));
        painter.setBrush(color);
        // The dot is filled only; with the pen left on, its outline would make it wider than 1.4
        // line widths.
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(at(0.5, info ? 0.30 : 0.71), line * 0.7, line * 0.7);
        break;
    }
    case Glyph::grip:
        for (const double x : {0.3, 0.5, 0.7})
            painter.drawLine(at(x, 0.25), at(x, 0.75));
        break;
    case Glyph::leftRight:
        painter.drawLine(at(0.18, 0.5), at(0.82, 0.5));
        painter.drawPolyline(QPolygonF{at(0.34, 0.34), at(0.18, 0.5), at(0.34, 0.66)});
        painter.drawPolyline(QPolygonF{at(0.66, 0.34), at(0.82, 0.5), at(0.66, 0.66)});
        break;
    }
    painter.restore();
}

} // namespace StagePaint
