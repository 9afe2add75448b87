#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <vector>

class QPainter;
class QWidget;

namespace pv {

/// What a widget shows through: everything the window paints under it, kept as one image by widgets that
/// would otherwise let the layers under them (the window's backdrop, shadows, glass fills) repaint under every
/// change of their content. GUI thread.
namespace Backdrop {

/// What the pixels under `widget` depend on, short of what the widgets there draw: where it sits in its
/// window, its size and pixel ratio, the geometry of the visible widgets stacked under it that reach into it,
/// and how often a backdrop has said it changed. Equal keys mean an image made for the one serves the other.
struct Key {
    QRect placed;  // the widget's rect in its window's coordinates
    qreal ratio = 1;
    std::uint64_t generation = 0;
    std::vector<QRect> under; // the geometry, in window coordinates, of each widget painted under it

    bool operator==(const Key &) const = default;
};

Key keyOf(const QWidget &widget);

/// A widget without children of its own, under cards, that draws its part of their backdrop itself: rendering
/// it as a widget would first walk every widget of its window.
class Layer {
public:
    virtual ~Layer() = default;
    /// Draws what the widget shows in `area` (in its coordinates) with `painter`, the area's top left at the
    /// painter's origin.
    void paintBackdrop(QPainter &painter, const QRect &area);
    /// Draws `region` of what the widget shows, in its own coordinates: what its paint event draws.
    virtual void paintLayer(QPainter &painter, const QRegion &region) = 0;

protected:
    Layer() = default;
    Layer(const Layer &) = default;
    Layer &operator=(const Layer &) = default;
};

/// Paints into an image of `widget`'s size what the window paints under it: the window's own drawing and each
/// ancestor's filled or styled background (without their children), then, level by level, the visible siblings
/// stacked under the next ancestor down (with their children). Nothing of `widget` itself or of the widgets
/// stacked over it is drawn, nor what an ancestor inside the window paints in a paint event of its own: a
/// look that shows through a card belongs on a widget under it, not on the container holding it. A widget
/// under it that says it paints every pixel (Qt::WA_OpaquePaintEvent) and covers it all is where the drawing
/// starts: nothing under that one is drawn.
QImage render(QWidget &widget);

/// Says that something a backdrop image may hold has changed (the window's background look): every widget
/// showing one is repainted with a new image.
void changed();

/// The part of `under` (in its coordinates) that no visible widget showing a backdrop image covers: those
/// paint every pixel of their rectangle from their own image, so a change of `under` that they need not show
/// yet repaints only this part.
QRegion uncovered(const QWidget &under);

/// Widgets that show a backdrop image register while they live, to hear `changed()`.
void add(QWidget *widget);
void remove(QWidget *widget);

} // namespace Backdrop

} // namespace pv
