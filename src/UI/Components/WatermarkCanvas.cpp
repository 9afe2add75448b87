/*
 * Draws the watermark layers and turns pointer gestures into calls on the `Actions` it was given.
 * The canvas changes neither a stored placement nor the selection on its own: a gesture reaches
 * the owner through a callback, and the owner's answer comes back through `setLayer` and
 * `setSelected`. While a drag runs, a translation on the layer's view shows it live; the end of
 * the drag works out one placement, commits it and clears the translation. Moving and resizing
 * both record the old outline first, then repaint and place the chrome again.
 */
#include "UI/Components/WatermarkCanvas.h"

#include "UI/Components/RemoveButton.h"
#include "UI/Components/WatermarkCanvasAccessible.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int knobSize = 14;
constexpr double chromeMargin = 16; // what the chrome adds round a layer's outline, for repainting

// The white knob at the selected layer's bottom-right corner; its drags resize the layer.
class ResizeKnob final : public QWidget {
public:
    explicit ResizeKnob(WatermarkCanvas *canvas) : QWidget(canvas), m_canvas(canvas)
    {
        setObjectName(QStringLiteral("watermarkCanvas.resize"));
        setFixedSize(knobSize, knobSize);
        setCursor(Qt::SizeFDiagCursor);
        setToolTip(QStringLiteral("Drag to resize"));
        setAccessibleName(QStringLiteral("Drag to resize"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        painter.setPen(QPen(Palette::accent, 1.5));
        // Inset by half the 1.5 pen, so the stroke stays inside the widget: a 12.5 circle in the
        // 14 square.
        painter.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Global, because the knob moves with the layer's corner during the drag; a position local
        // to the knob would shift under the pointer.
        m_pressAt = event->globalPosition();
        m_dragging = false;
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_pressAt)
            return;
        const QPointF t = event->globalPosition() - *m_pressAt;
        // The threshold counts |x| + |y|: (0.4, 0.5) is still a click, (0.5, 0.5) starts the drag.
        // Once dragging, smaller translations pass too, so the layer can return to its first size.
        if (!m_dragging && t.manhattanLength() < 1)
            return;
        m_dragging = true;
        m_last = t;
        m_canvas->resizeBy(t);
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (!m_pressAt)
            return;
        m_pressAt.reset();
        // The size shown last is the size stored.
        if (m_dragging)
            m_canvas->endResize(m_last);
        m_dragging = false;
    }

private:
    WatermarkCanvas *m_canvas;
    std::optional<QPointF> m_pressAt;
    QPointF m_last;
    bool m_dragging = false;
};

} // namespace

WatermarkCanvas::WatermarkCanvas(Actions actions, QWidget *parent) : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("watermarkCanvas"));
    WatermarkCanvasAccessible::install();
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    // The selection is read when the button is pressed, so one button serves both layers.
    m_remove = new RemoveButton([this] {
        if (m_selected && m_actions.onRemove)
            m_actions.onRemove(*m_selected);
    }, this);
    m_remove->setObjectName(QStringLiteral("watermarkCanvas.remove"));
    m_knob = new ResizeKnob(this);
    m_remove->hide();
    m_knob->hide();
}

void WatermarkCanvas::setLayer(WatermarkTarget target, std::optional<WatermarkLayerView::Spec> spec)
{
    // The old outline is taken before the spec changes, since the view can't give it afterwards. A
    // new spec also clears both live translations: it carries the placement to show, and a
    // leftover drag offset would be added on top of it. Taking a layer away leaves the selection
    // as it is; the chrome hides because `layer` then returns null.
    Slot &s = slot(target);
    const QRectF before = s.shown ? s.view.outlineRect(size()) : QRectF();
    s.shown = spec.has_value();
    if (spec) {
        s.view.setSpec(std::move(*spec));
        s.view.setMoveTranslation({});
        s.view.setResizeTranslation({});
    }
    repaintLayer(target, before);
    placeChrome();
}

// Reports nothing to `onSelect`. The accent outline is painted by the canvas itself, so the layer
// that loses it and the one that gains it are both repainted.
void WatermarkCanvas::setSelected(std::optional<WatermarkTarget> target)
{
    if (target == m_selected)
        return;
    const std::optional<WatermarkTarget> was = m_selected;
    m_selected = target;
    if (was)
        repaintLayer(*was, QRectF());
    if (target)
        repaintLayer(*target, QRectF());
    placeChrome();
}

void WatermarkCanvas::setDescription(const QString &description)
{
    if (description == m_description)
        return;
    m_description = description;
    paintedTextChanged(this);
}

WatermarkLayerView *WatermarkCanvas::layer(WatermarkTarget target)
{
    Slot &s = slot(target);
    return s.shown ? &s.view : nullptr;
}

void WatermarkCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_frameRadius > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        // Intersecting keeps the event's region in force; the default operation would replace it.
        painter.setClipPath(pv::shape::rounded(QRectF(rect()), m_frameRadius), Qt::IntersectClip);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    // Painted from the bottom up, the reverse of the order in `hit`. The outline is drawn in the
    // same pass as its layer, so the text can cover the outline of a selected logo.
    for (const WatermarkTarget target : {WatermarkTarget::logo, WatermarkTarget::text}) {
        Slot &s = slot(target);
        if (!s.shown)
            continue;
        const QRectF r = s.view.contentRect(size());
        if (r.isEmpty())
            continue;
        // The opacity dims the content only, never the chrome.
        painter.setOpacity(std::clamp(s.view.spec().placement.opacity, 0.0, 1.0));
        painter.drawImage(r, s.view.picture(size()));
        painter.setOpacity(1);
        if (m_selected == target) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Palette::accent, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(s.view.outlineRect(size()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
    }
    if (m_frameRadius > 0) {
        // A 1-point line inside the outline: the path inset by half the pen.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(pv::color(this, Palette::separator), 1));
        painter.setBrush(Qt::NoBrush);
        // The radius shrinks by the same half point as the path, which keeps the line's corners
        // concentric with the clip: 8 becomes 7.5.
        painter.drawPath(pv::shape::rounded(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_frameRadius - 0.5));
    }
}

void WatermarkCanvas::setFrameRadius(double radius)
{
    if (radius == m_frameRadius)
        return;
    m_frameRadius = radius;
    update();
}

void WatermarkCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The button and the knob are widgets placed from the canvas size, so they must be moved; the
    // painted layers read the size at each paint.
    placeChrome();
}

std::optional<WatermarkTarget> WatermarkCanvas::hit(const QPointF &pos)
{
    for (const WatermarkTarget target : {WatermarkTarget::text, WatermarkTarget::logo}) {
        Slot &s = slot(target);
        // Tests the content rectangle alone, so the opacity plays no part: a fully transparent
        // layer can still be picked.
        if (s.shown && s.view.contentRect(size()).contains(pos))
            return target;
    }
    return std::nullopt;
}

// `before` must be read before the view changes; empty means there is no old area to clear. Moving
// an outline from (10, 10, 40×20) to (30, 10, 40×20) gives the union (10, 10, 60×20), which the
// margin grows to (-6, -6, 92×52).
void WatermarkCanvas::repaintLayer(WatermarkTarget target, const QRectF &before)
{
    Slot &s = slot(target);
    QRectF now = s.shown ? s.view.outlineRect(size()) : QRectF();
    const QRectF dirty = before.isEmpty() ? now : now.isEmpty() ? before : before.united(now);
    if (!dirty.isEmpty())
        update(dirty.adjusted(-chromeMargin, -chromeMargin, chromeMargin, chromeMargin).toAlignedRect());
}

// Called after each change to the selection, a layer or the canvas size. The chrome hides when
// nothing is selected, the selected layer isn't shown or its outline is empty. Otherwise each
// handle is centred on its corner: an outline ending at (100, 60) puts the 14-point knob at (93,
// 53).
void WatermarkCanvas::placeChrome()
{
    WatermarkLayerView *selected = m_selected ? layer(*m_selected) : nullptr;
    const QRectF outline = selected ? selected->outlineRect(size()) : QRectF();
    if (outline.isEmpty()) {
        m_remove->hide();
        m_knob->hide();
        return;
    }
    const QSize button = m_remove->sizeHint();
    m_remove->setGeometry(int(std::lround(outline.left() - button.width() / 2.0)),
                          int(std::lround(outline.top() - button.height() / 2.0)), button.width(), button.height());
    m_remove->setAccessibleName(*m_selected == WatermarkTarget::text ? QStringLiteral("Remove text") : QStringLiteral("Remove logo"));
    m_knob->move(int(std::lround(outline.right() - knobSize / 2.0)), int(std::lround(outline.bottom() - knobSize / 2.0)));
    m_remove->show();
    m_knob->show();
    // Raised last, the knob stays on top where a small layer makes the two handles overlap.
    m_remove->raise();
    m_knob->raise();
}

void WatermarkCanvas::resizeBy(const QPointF &translation)
{
    if (!m_selected || !layer(*m_selected))
        return;
    WatermarkLayerView *view = layer(*m_selected);
    const QRectF before = view->outlineRect(size());
    // The translation is the whole distance from the press, so it replaces the previous one rather
    // than adding to it.
    view->setResizeTranslation(translation);
    repaintLayer(*m_selected, before);
    placeChrome();
}

void WatermarkCanvas::endResize(const QPointF &translation)
{
    if (!m_selected || !layer(*m_selected))
        return;
    // Copied, because `onCommit` may change the selection before the code below runs.
    const WatermarkTarget target = *m_selected;
    WatermarkLayerView *view = layer(target);
    const WatermarkLayerView::Spec &spec = view->spec();
    // Worked out in full before the callback, which may replace the spec through `setLayer`.
    const WatermarkPlacement stored =
        WatermarkLayerView::committedResize(spec.placement, translation, spec.minSize, spec.maxSize, spec.reference);
    // The live size stays until the model hands the stored placement back.
    if (m_actions.onCommit)
        m_actions.onCommit(target, stored);
    // The layer is looked up again because `onCommit` may have taken it away. If the owner
    // answered with `setLayer`, the translation is already zero and nothing is left to do;
    // otherwise it is cleared here and the layer falls back to the placement in its spec.
    if (WatermarkLayerView *still = layer(target); still && still->resizeTranslation() != QPointF()) {
        const QRectF before = still->outlineRect(size());
        still->setResizeTranslation({});
        repaintLayer(target, before);
        placeChrome();
    }
}

void WatermarkCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // Ignored, so the press goes on to the parent widget.
        event->ignore();
        return;
    }
    // Empty for a press beside the layers, which the release reports as a background click.
    m_pressed = hit(event->position());
    m_pressAt = event->position();
    m_moving = false;
    m_afterDoubleClick = false;
}

void WatermarkCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF t = event->position() - m_pressAt;
    if (!m_moving && t.manhattanLength() < 1)
        return;
    if (!m_moving) {
        m_moving = true;
        // Pressing on an unselected layer and dragging selects it and moves it in the same gesture.
        if (m_selected != m_pressed && m_actions.onSelect)
            m_actions.onSelect(*m_pressed);
    }
    // Looked up only after `onSelect`, which may have changed or removed the layer.
    WatermarkLayerView *view = layer(*m_pressed);
    if (!view)
        return;
    const QRectF before = view->outlineRect(size());
    view->setMoveTranslation(t);
    repaintLayer(*m_pressed, before);
    placeChrome();
}

void WatermarkCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    const std::optional<WatermarkTarget> pressed = m_pressed;
    // Cleared before any callback, so code run from one finds no press in progress.
    m_pressed.reset();
    if (event->button() != Qt::LeftButton)
        return;
    if (m_afterDoubleClick) {
        // The release that ends a double click is no click of its own.
        m_afterDoubleClick = false;
        return;
    }
    if (!pressed) {
        if (m_actions.onBackground)
            m_actions.onBackground();
        return;
    }
    if (!m_moving) {
        // Also called when the layer is already selected.
        if (m_actions.onSelect)
            m_actions.onSelect(*pressed);
        return;
    }
    m_moving = false;
    WatermarkLayerView *view = layer(*pressed);
    if (!view)
        return;
    // Measured to the release point, which may lie beyond the last move event.
    const QPointF t = event->position() - m_pressAt;
    const WatermarkPlacement stored = WatermarkLayerView::committedMove(view->spec().placement, t, size());
    if (m_actions.onCommit)
        m_actions.onCommit(*pressed, stored);
    // As in `endResize`: does something only if the layer is still shown and the owner hasn't
    // replaced its spec during the callback.
    if (WatermarkLayerView *still = layer(*pressed); still && still->moveTranslation() != QPointF()) {
        const QRectF before = still->outlineRect(size());
        still->setMoveTranslation({});
        repaintLayer(*pressed, before);
        placeChrome();
    }
}

// Qt sends the second press of a double click here instead of to `mousePressEvent`. The order is
// press, release (`onSelect`), double click (`onDoubleClick` for the text), release; the flag
// makes that last release do nothing, where the cleared press would otherwise make it a background
// click.
void WatermarkCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    const std::optional<WatermarkTarget> target = hit(event->position());
    m_pressed.reset();
    m_moving = false;
    m_afterDoubleClick = true;
    if (target == WatermarkTarget::text && m_actions.onDoubleClick)
        m_actions.onDoubleClick(*target);
}
