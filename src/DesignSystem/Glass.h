#pragma once

#include "DesignSystem/Tokens/Palette.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include <optional>

class QPainter;
class QWidget;

namespace pv {

/// How glass surfaces render; `automatic` renders as `flat` here (no live material behind windows).
enum class GlassRendering { automatic, flat, solid };

struct GlassSpec {
    enum class Shape { rounded, capsule };
    Shape shape = Shape::rounded;
    double radius = 12;
    bool shadow = true;
    /// Floats over other content: the denser overlay fill.
    bool overlay = false;

    QPainterPath path(const QRectF &rect) const;
};

/// The width and colour of a glass outline.
struct GlassEdge {
    double width;
    QColor color;
};

/// The fill of a glass surface: `glassSolid` under Reduce Transparency or `solid`, else `glassOverlay` for an
/// overlay and `glassFlat` otherwise.
QColor glassFill(bool dark, GlassRendering rendering, bool overlay, bool reduceTransparency);
/// 1 px of `fg3` under increased contrast, else 0.5 px of `glassLine`.
GlassEdge glassEdge(bool dark, bool increasedContrast);
/// The shadow's colour, or nothing when the surface casts none: black .18 dark, warm brown .10 light.
std::optional<QColor> glassShadowColor(bool dark, bool shadow);

/// The glass settings that apply at `widget`: its environment and the user's preferences. GUI thread.
struct GlassContext {
    bool dark = false;
    GlassRendering rendering = GlassRendering::automatic;
    bool reduceTransparency = false;
    bool increasedContrast = false;

    static GlassContext of(const QWidget *widget);

    bool operator==(const GlassContext &) const = default;
};

/// Paints the glass fill of `rect` (under the content).
void paintGlassFill(QPainter &painter, const GlassContext &context, const QRectF &rect, const GlassSpec &spec);
/// Paints the outline and the top light of `rect` (over the content), inside the outline.
void paintGlassEdge(QPainter &painter, const GlassContext &context, const QRectF &rect, const GlassSpec &spec);
/// Fill, then edge: a whole glass surface whose content needs no edge over it.
void paintGlass(QPainter &painter, const QWidget *widget, const QRectF &rect, const GlassSpec &spec);
/// A well set into glass: `glass2` fill and a 0.5-px `glassLine` border inside `path`.
void paintInset(QPainter &painter, const QWidget *widget, const QPainterPath &path);

} // namespace pv
