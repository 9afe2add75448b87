#include "DesignSystem/Kit/Backdrop.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace pv::Backdrop {

namespace {

std::uint64_t generationNow = 0;

std::vector<QWidget *> &listeners()
{
    static std::vector<QWidget *> widgets;
    return widgets;
}

/// `widget` and its ancestors up to its window, the window first.
std::vector<QWidget *> chainOf(const QWidget &widget)
{
    std::vector<QWidget *> chain;
    for (auto *at = const_cast<QWidget *>(&widget); at; at = at->isWindow() ? nullptr : at->parentWidget())
        chain.push_back(at);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

/// Renders `source`'s part of `area` (in `source`'s coordinates; the image's origin) with `painter`. A widget
/// renders its region's top-left corner at the offset it is given, so the offset is that corner's place.
void renderPart(QPainter &painter, QWidget &source, const QRect &area, QWidget::RenderFlags flags)
{
    const QRect part = area & source.rect();
    if (part.isEmpty())
        return;
    if (auto *layer = dynamic_cast<Layer *>(&source)) {
        painter.save();
        painter.translate(part.topLeft() - area.topLeft());
        painter.setClipRect(QRect(QPoint(), part.size()));
        layer->paintBackdrop(painter, part);
        painter.restore();
        return;
    }
    source.render(&painter, part.topLeft() - area.topLeft(), QRegion(part), flags);
}

/// Whether a widget inside the window draws anything under its children: containers here only lay out.
bool drawsItsBackground(const QWidget &widget)
{
    return widget.autoFillBackground() || widget.testAttribute(Qt::WA_StyledBackground);
}

/// Calls `visit(sibling)` for each visible child of `level` stacked under `next` that reaches into `area`
/// (in `level`'s coordinates).
template <class Visit>
void forEachUnder(const QWidget &level, const QWidget *next, const QRect &area, Visit &&visit)
{
    for (QObject *child : level.children()) {
        if (child == next)
            return;
        auto *sibling = qobject_cast<QWidget *>(child);
        if (sibling && !sibling->isWindow() && sibling->isVisible() && sibling->geometry().intersects(area))
            visit(*sibling);
    }
}

} // namespace

Key keyOf(const QWidget &widget)
{
    Key key;
    const QWidget *window = widget.window();
    key.placed = QRect(widget.mapTo(window, QPoint()), widget.size());
    key.ratio = widget.devicePixelRatioF();
    key.generation = generationNow;
    const std::vector<QWidget *> levels = chainOf(widget);
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
        const QWidget &level = *levels[i];
        const QPoint origin = level.mapTo(window, QPoint());
        const QRect area(widget.mapTo(&level, QPoint()), widget.size());
        forEachUnder(level, levels[i + 1], area,
                     [&](const QWidget &sibling) { key.under.push_back(sibling.geometry().translated(origin)); });
    }
    return key;
}

QImage render(QWidget &widget)
{
    // What is drawn, bottom first: a level's own background, then the siblings stacked under the next level.
    struct Layer {
        QWidget *source;
        QRect area; // in the source's coordinates
        QWidget::RenderFlags flags;
    };
    std::vector<Layer> layers;
    std::size_t firstShown = 0;
    const std::vector<QWidget *> levels = chainOf(widget);
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
        QWidget &level = *levels[i];
        const QRect area(widget.mapTo(&level, QPoint()), widget.size());
        // Only the window fills its background whatever it is told; a widget inside it paints one on screen
        // only when it fills itself or is styled, which rendering it without the flag keeps. With the flag, a
        // plain widget between the window and the card (or a clear one under it, such as its shadow) would
        // cover everything drawn before it with the palette's window colour. A container that neither fills
        // nor is styled draws nothing of its own and is passed over: rendering it would first walk every
        // widget inside it, which for the levels near the window is the whole window, once for each card.
        if (i == 0)
            layers.push_back({&level, area, QWidget::DrawWindowBackground});
        else if (drawsItsBackground(level))
            layers.push_back({&level, area, QWidget::RenderFlags()});
        forEachUnder(level, levels[i + 1], area, [&](const QWidget &sibling) {
            // A widget that paints every pixel of its rectangle hides all drawn before it there.
            if (sibling.testAttribute(Qt::WA_OpaquePaintEvent) && sibling.geometry().contains(area))
                firstShown = layers.size();
            layers.push_back({const_cast<QWidget *>(&sibling), area.translated(-sibling.pos()), QWidget::DrawChildren});
        });
    }

    const qreal ratio = widget.devicePixelRatioF();
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    if (firstShown == 0)
        image.fill(Qt::transparent);
    QPainter painter(&image);
    for (std::size_t i = firstShown; i < layers.size(); ++i)
        renderPart(painter, *layers[i].source, layers[i].area, layers[i].flags);
    return image;
}

void changed()
{
    ++generationNow;
    for (QWidget *widget : listeners())
        widget->update();
}

void Layer::paintBackdrop(QPainter &painter, const QRect &area)
{
    painter.translate(-area.topLeft());
    paintLayer(painter, area);
}

QRegion uncovered(const QWidget &under)
{
    const QWidget *window = under.window();
    const QPoint origin = under.mapTo(window, QPoint());
    QRegion region = under.rect();
    for (const QWidget *widget : listeners()) {
        if (widget == &under || widget->window() != window || !widget->isVisible() || widget->isAncestorOf(&under))
            continue;
        // What of it its ancestors let show, in `under`'s coordinates.
        QRect shown(widget->mapTo(window, QPoint()), widget->size());
        for (const QWidget *at = widget->parentWidget(); at && at != window; at = at->parentWidget())
            shown &= QRect(at->mapTo(window, QPoint()), at->size());
        region -= shown.translated(-origin);
    }
    return region;
}

void add(QWidget *widget)
{
    listeners().push_back(widget);
}

void remove(QWidget *widget)
{
    std::erase(listeners(), widget);
}

} // namespace pv::Backdrop
