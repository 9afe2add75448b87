/*
 * Paints a glass card in two layers around its children: the frame's own paint event lays the fill
 * beneath them, and an overlay child draws the edge on top. Both take the look from the frame's
 * context and spec, so they match. The overlay has to stay the topmost child and as large as the
 * frame, which the resize, show and child handlers see to.
 */
#include "DesignSystem/Kit/GlassFrame.h"

#include "DesignSystem/Contrast.h"
#include "DesignSystem/Kit/GlassPixmaps.h"
#include "DesignSystem/Surface.h"

#include <QChildEvent>
#include <QPainter>

namespace pv {

// Draws the edge over the content; clicks pass through to the controls beneath it.
class GlassFrame::EdgeOverlay final : public QWidget {
public:
    explicit EdgeOverlay(GlassFrame *frame) : QWidget(frame), m_frame(frame)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintCachedGlassEdge(painter, GlassContext::of(m_frame), rect(), m_frame->spec());
    }

private:
    GlassFrame *m_frame;
};

GlassFrame::GlassFrame(const GlassSpec &spec, QWidget *parent) : QWidget(parent), m_spec(spec), m_shadow(spec)
{
    m_edge = new EdgeOverlay(this);
}

bool GlassFrame::event(QEvent *event)
{
    // The base class goes first, so the shadow hears of a change once the widget's own handlers
    // have dealt with it.
    const bool handled = QWidget::event(event);
    m_shadow.cardEvent(*this, *event);
    return handled;
}

void GlassFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const GlassContext context = GlassContext::of(this);
    paintCachedGlassFill(painter, context, rect(), m_spec);
    // Under the glass lies its shadow, seen through it.
    QColor under = glassFill(context.dark, context.rendering, m_spec.overlay, context.reduceTransparency);
    if (const std::optional<QColor> shadow = glassShadowColor(context.dark, m_spec.shadow))
        under = contrast::over(under, *shadow);
    surface::note(this, rect(), under);
}

void GlassFrame::resizeEvent(QResizeEvent *event)
{
    // No layout manages the overlay, so its size is set by hand.
    m_edge->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void GlassFrame::showEvent(QShowEvent *event)
{
    m_edge->raise();
    QWidget::showEvent(event);
}

// Constructing the overlay itself sends this event while m_edge is still null, hence the null
// test.
void GlassFrame::childEvent(QChildEvent *event)
{
    // Content added later must stay under the edge.
    if (event->added() && m_edge && event->child() != m_edge && event->child()->isWidgetType())
        m_edge->raise();
    QWidget::childEvent(event);
}

} // namespace pv
