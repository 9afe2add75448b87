#include "DesignSystem/Kit/GlassFrame.h"

#include "DesignSystem/GlassPieces.h"
#include "DesignSystem/Kit/NinePieces.h"
#include "DesignSystem/Kit/PaintCache.h"
#include "DesignSystem/Kit/ShadowUnderlay.h"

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
    void paintEvent(QPaintEvent *event) override
    {
        // Everything inside the frame repaints under the edge: keep the stroked outline as pixels.
        const GlassContext context = GlassContext::of(m_frame);
        const GlassSpec &spec = m_frame->spec();
        const double reach = glassLightReach(height());
        m_cache.paint(*this, *event, context, [&](QPainter &painter) {
            drawNinePieces(painter, size(), devicePixelRatioF(), glassEdgeCorner(spec, size()),
                           [&](QPainter &piece, const QRectF &rect) {
                               paintGlassEdgePiece(piece, context, rect, spec, reach);
                           });
        });
    }

private:
    GlassFrame *m_frame;
    PaintCache<GlassContext> m_cache;
};

GlassFrame::GlassFrame(const GlassSpec &spec, QWidget *parent) : QWidget(parent), m_spec(spec)
{
    m_edge = new EdgeOverlay(this);
}

void GlassFrame::paintEvent(QPaintEvent *event)
{
    const GlassContext context = GlassContext::of(this);
    // A large card's fill and edge are drawn small and stretched: its first paint costs what a small one's does.
    m_fill.paint(*this, *event, context, [&](QPainter &painter) {
        drawNinePieces(painter, size(), devicePixelRatioF(), glassFillCorner(m_spec, size()),
                       [&](QPainter &piece, const QRectF &rect) { paintGlassFill(piece, context, rect, m_spec); });
    });
}

void GlassFrame::resizeEvent(QResizeEvent *event)
{
    m_edge->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void GlassFrame::showEvent(QShowEvent *event)
{
    if (m_spec.shadow && !m_shadow && parentWidget())
        m_shadow = new ShadowUnderlay(this, m_spec);
    m_edge->raise();
    QWidget::showEvent(event);
}

void GlassFrame::childEvent(QChildEvent *event)
{
    // Content added later must stay under the edge.
    if (event->added() && m_edge && event->child() != m_edge && event->child()->isWidgetType())
        m_edge->raise();
    QWidget::childEvent(event);
}

} // namespace pv
