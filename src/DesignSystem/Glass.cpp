/*
 * Paints glass surfaces as a fill, a thin outline and a light along the top. The colour choices
 * are plain functions of flags, and GlassContext::of() gathers those flags from the widget and the
 * preferences, so the fill and edge painters need only the context. paintGlass() runs the whole
 * sequence for one widget. Fill and edge are separate so that content can be painted between them,
 * and the corner functions tell how much of each must be kept unstretched.
 */
#include "DesignSystem/Glass.h"
#include "DesignSystem/GlassPieces.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Env.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Surface.h"
#include "DesignSystem/SystemPrefs.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pv {

namespace {

// A stroke of `width` that stays inside `rect`'s outline.
void strokeInside(QPainter &painter, const QRectF &rect, const GlassSpec &spec, const QBrush &brush, double width)
{
    // A pen is centred on its path, so the path moves in by half the width and the radius shrinks
    // by as much to keep the curves concentric: width 1 and radius 12 give 11.5. A capsule ignores
    // the radius and follows the smaller rectangle.
    const double half = width / 2;
    const QRectF inner = rect.adjusted(half, half, -half, -half);
    GlassSpec insetSpec = spec;
    insetSpec.radius = std::max(0.0, spec.radius - half);
    painter.setPen(QPen(brush, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(insetSpec.path(inner));
}

} // namespace

QPainterPath GlassSpec::path(const QRectF &rect) const
{
    return shape == Shape::capsule ? shape::capsule(rect) : shape::rounded(rect, radius);
}

QColor glassFill(bool dark, GlassRendering rendering, bool overlay, bool reduceTransparency)
{
    // Solid wins over the overlay choice, so an overlay under Reduce Transparency gets the same
    // fill as any other surface.
    if (reduceTransparency || rendering == GlassRendering::solid)
        return Palette::glassSolid.pick(dark);
    return (overlay ? Palette::glassOverlay : Palette::glassFlat).pick(dark);
}

GlassEdge glassEdge(bool dark, bool increasedContrast)
{
    if (increasedContrast)
        return {1.0, Palette::fg3.pick(dark)};
    return {0.5, Palette::glassLine.pick(dark)};
}

std::optional<QColor> glassShadowColor(bool dark, bool shadow)
{
    if (!shadow)
        return std::nullopt;
    // QColor takes alpha in 0 to 255, so the opacities become 46 and 26.
    return dark ? QColor(0, 0, 0, qRound(0.18 * 255)) : QColor(60, 40, 20, qRound(0.10 * 255));
}

GlassContext GlassContext::of(const QWidget *widget)
{
    const SystemPrefs &prefs = SystemPrefs::instance();
    GlassContext context;
    context.dark = isDark(widget);
    // The environment holds the rendering as an int, hence the casts both ways; a widget with none
    // set gets automatic.
    context.rendering = static_cast<GlassRendering>(
        env::get<int>(widget, env::glassRendering, static_cast<int>(GlassRendering::automatic)));
    context.reduceTransparency = prefs.reduceTransparency();
    // Either source is enough: the environment can raise the contrast for a subtree but cannot
    // lower what the user prefers.
    context.increasedContrast = prefs.increasedContrast() || env::get<bool>(widget, env::increasedContrast, false);
    return context;
}

void paintGlassFill(QPainter &painter, const GlassContext &context, const QRectF &rect, const GlassSpec &spec)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(spec.path(rect),
                     glassFill(context.dark, context.rendering, spec.overlay, context.reduceTransparency));
    painter.restore();
}

void paintGlassEdge(QPainter &painter, const GlassContext &context, const QRectF &rect, const GlassSpec &spec)
{
    paintGlassEdgePiece(painter, context, rect, spec, glassLightReach(rect.height()));
}

double glassLightReach(double height)
{
    // Only the top few percent of the outline catch the light.
    return height * 0.04;
}

void paintGlassEdgePiece(QPainter &painter, const GlassContext &context, const QRectF &rect, const GlassSpec &spec,
                         double lightReach)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const GlassEdge edge = glassEdge(context.dark, context.increasedContrast);
    strokeInside(painter, rect, spec, edge.color, edge.width);
    // Below the reach the gradient stays at its last stop, transparent, so the second stroke runs
    // round the whole outline yet shows only near the top. It comes after the edge colour so that
    // it lies over it.
    QLinearGradient light(rect.topLeft(), QPointF(rect.left(), rect.top() + lightReach));
    light.setColorAt(0, white(context.dark ? 0.1 : 1.0));
    light.setColorAt(1, Qt::transparent);
    strokeInside(painter, rect, spec, light, 1.0);
    painter.restore();
}

QSize glassFillCorner(const GlassSpec &spec, QSizeF size)
{
    // A 200 by 40 capsule curves over half its shorter side, 20, which gives a corner of 21.
    const double radius = spec.shape == GlassSpec::Shape::capsule ? std::min(size.width(), size.height()) / 2 : spec.radius;
    // The curve, and a pixel its antialiasing may touch.
    const int corner = int(std::ceil(std::max(0.0, radius))) + 1;
    return QSize(corner, corner);
}

QSize glassEdgeCorner(const GlassSpec &spec, QSizeF size)
{
    // The stroke lies inside the outline; the light also changes down to its reach.
    const QSize fill = glassFillCorner(spec, size) + QSize(1, 1);
    // On a tall surface the light outreaches the curve: with radius 12 and height 410 the fill
    // needs 14, but the light reaches 16.4, so the height becomes 19.
    return QSize(fill.width(), std::max(fill.height(), int(std::ceil(glassLightReach(size.height()))) + 2));
}

void paintGlass(QPainter &painter, const QWidget *widget, const QRectF &rect, const GlassSpec &spec)
{
    const GlassContext context = GlassContext::of(widget);
    paintGlassFill(painter, context, rect, spec);
    // The noted colour must come from the same arguments as paintGlassFill() uses, or it would
    // differ from the one painted.
    surface::note(widget, rect, glassFill(context.dark, context.rendering, spec.overlay, context.reduceTransparency));
    paintGlassEdge(painter, context, rect, spec);
}

void paintInset(QPainter &painter, const QWidget *widget, const QPainterPath &path)
{
    // The restore below also drops the clip set here, which would otherwise cut off the caller's
    // later painting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    surface::fill(painter, widget, path, color(widget, Palette::glass2));
    // Clipping to the path keeps the outer half of the stroke off: the border lies inside the outline.
    painter.setClipPath(path, Qt::IntersectClip);
    painter.strokePath(path, QPen(color(widget, Palette::glassLine), 1.0));
    painter.restore();
}

} // namespace pv
