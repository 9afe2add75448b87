/*
 * Describes the canvas to assistive technology through Qt's accessibility interfaces. The factory
 * builds a `CanvasElement` for a canvas, which registers one `LayerElement` per target for its own
 * lifetime. Nothing about the layers is stored: each query asks the canvas which are shown, where
 * they lie and which is selected. The child methods share one numbering, shown layers first and
 * widgets after them, and have to agree on it.
 */
#include "UI/Components/WatermarkCanvasAccessible.h"

#include "UI/Components/WatermarkCanvas.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <array>

namespace {

// Painting order, bottom first. The positions also index `CanvasElement::m_layers`, and `childAt`
// relies on the order by walking it backwards.
constexpr std::array<WatermarkTarget, 2> layerOrder{WatermarkTarget::logo, WatermarkTarget::text};

/// One painted layer of a canvas: not a widget, so an element of its own.
class LayerElement final : public QAccessibleInterface {
public:
    LayerElement(WatermarkCanvas *canvas, WatermarkTarget target) : m_canvas(canvas), m_target(target) {}

    // False while the layer is hidden or once the canvas is gone; the same element becomes valid
    // again when its layer is shown again.
    bool isValid() const override { return m_canvas && m_canvas->layer(m_target); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_canvas ? m_canvas->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return m_canvas ? QAccessible::queryAccessibleInterface(m_canvas) : nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return {};
        return m_target == WatermarkTarget::logo ? QStringLiteral("Logo") : QStringLiteral("Text");
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        WatermarkLayerView *view = m_canvas ? m_canvas->layer(m_target) : nullptr;
        if (!view)
            return {};
        // Grown outwards to whole pixels, then moved to screen coordinates, which accessibility
        // rectangles use.
        const QRect local = view->contentRect(QSizeF(m_canvas->size())).toAlignedRect();
        return QRect(m_canvas->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.selected = m_canvas && m_canvas->selected() == m_target;
        state.invisible = !isValid();
        return state;
    }

private:
    // Becomes null when the canvas is destroyed, so the methods that use it test it first.
    QPointer<WatermarkCanvas> m_canvas;
    WatermarkTarget m_target;
};

/// The canvas: the painted description as its name; its shown layers, then its child widgets, as children.
class CanvasElement final : public QAccessibleWidget {
public:
    explicit CanvasElement(WatermarkCanvas *canvas) : QAccessibleWidget(canvas, QAccessible::Graphic)
    {
        // Both elements are registered up front, shown or not, so a layer keeps its id when it is
        // hidden and shown again. Registering hands the element to Qt's accessibility cache.
        for (std::size_t i = 0; i < layerOrder.size(); ++i)
            m_layers[i] = QAccessible::registerAccessibleInterface(new LayerElement(canvas, layerOrder[i]));
    }
    ~CanvasElement() override
    {
        // Removes the elements from the cache and deletes them. They have no QObject whose
        // destruction would do it.
        for (const QAccessible::Id id : m_layers)
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override
    {
        // A name set on the widget itself wins over the painted description.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return canvas()->paintedText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return int(shownLayers().size()) + QAccessibleWidget::childCount(); }
    // With both layers shown, 0 is the logo, 1 the text and 2 the first widget child; with the
    // text alone, 0 is the text and 1 the first widget child.
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> layers = shownLayers();
        if (index < 0)
            return nullptr;
        if (index < layers.size())
            return layers.at(index);
        return QAccessibleWidget::child(index - int(layers.size()));
    }
    int indexOfChild(const QAccessibleInterface *element) const override
    {
        const QList<QAccessibleInterface *> layers = shownLayers();
        // The cast only allows the pointers to be compared; the element isn't changed.
        if (const qsizetype at = layers.indexOf(const_cast<QAccessibleInterface *>(element)); at >= 0)
            return int(at);
        const int widgetIndex = QAccessibleWidget::indexOfChild(element);
        // Not found has to stay -1: shifted by two layers it would become 1, the index of the
        // text.
        return widgetIndex < 0 ? -1 : widgetIndex + int(layers.size());
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The chrome's buttons lie over the layers; the text lies over the logo.
        if (QAccessibleInterface *widgetChild = QAccessibleWidget::childAt(x, y))
            return widgetChild;
        const QList<QAccessibleInterface *> layers = shownLayers();
        // Backwards, so the topmost layer under the point wins, as in the canvas's own hit test.
        for (auto it = layers.rbegin(); it != layers.rend(); ++it)
            if ((*it)->rect().contains(x, y))
                return *it;
        return nullptr;
    }

private:
    // The cast holds because the constructor accepts nothing but a `WatermarkCanvas`.
    WatermarkCanvas *canvas() const { return static_cast<WatermarkCanvas *>(widget()); }
    // Built anew for each call, so the numbering follows `setLayer` with no notification. An index
    // kept from before a layer was shown or hidden may mean another child.
    QList<QAccessibleInterface *> shownLayers() const
    {
        QList<QAccessibleInterface *> shown;
        for (std::size_t i = 0; i < layerOrder.size(); ++i)
            if (canvas()->layer(layerOrder[i]))
                shown.append(QAccessible::accessibleInterface(m_layers[i]));
        return shown;
    }

    std::array<QAccessible::Id, 2> m_layers{};
};

QAccessibleInterface *canvasFactory(const QString &, QObject *object)
{
    if (auto *canvas = qobject_cast<WatermarkCanvas *>(object))
        return new CanvasElement(canvas);
    // Null leaves the object to the other installed factories.
    return nullptr;
}

} // namespace

namespace WatermarkCanvasAccessible {

void install()
{
    // After the painted-text factory, so asked before it.
    static const bool installed = [] {
        QAccessible::installFactory(canvasFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace WatermarkCanvasAccessible
