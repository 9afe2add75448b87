#include "DesignSystem/Kit/GlassFrame.h"

#include "DesignSystem/GlassPieces.h"
#include "DesignSystem/Kit/NinePieces.h"
#include "DesignSystem/Kit/PaintCache.h"
#include "DesignSystem/Kit/ShadowUnderlay.h"

#include <QAbstractScrollArea>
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
        // Everything inside the frame repaints under the edge: the stroked outline is kept as pixels, and a
        // change deep inside the frame, where the edge is clear, costs no blend of the edge over it.
        const GlassContext context = GlassContext::of(m_frame);
        const GlassSpec &spec = m_frame->spec();
        // The light's reach follows the whole frame's height, not the piece's: a new reach is a new look.
        const double reach = glassLightReach(height());
        const bool lookChanged = !(context == m_context) || reach != m_reach;
        if (m_pieces.make(size(), devicePixelRatioF(), glassEdgeCorner(spec, size()), lookChanged,
                          [&](QPainter &piece, const QRectF &rect) { paintGlassEdgePiece(piece, context, rect, spec, reach); })) {
            m_context = context;
            m_reach = reach;
        }
        QPainter painter(this);
        m_pieces.paint(painter, event->region());
    }

private:
    GlassFrame *m_frame;
    NinePieceImage m_pieces;
    GlassContext m_context;
    double m_reach = -1;
};

GlassFrame::GlassFrame(const GlassSpec &spec, QWidget *parent) : QWidget(parent), m_spec(spec)
{
    m_edge = new EdgeOverlay(this);
}

GlassFrame::~GlassFrame()
{
    Backdrop::remove(this);
}

void GlassFrame::drawFill(QPainter &painter, const QRegion &region, const GlassContext &context)
{
    // A large card's fill is drawn small and stretched: its first paint costs what a small one's does.
    if (m_fill.make(size(), devicePixelRatioF(), glassFillCorner(m_spec, size()), !(context == m_fillContext),
                    [&](QPainter &piece, const QRectF &rect) { paintGlassFill(piece, context, rect, m_spec); }))
        m_fillContext = context;
    m_fill.paint(painter, region);
}

void GlassFrame::paintEvent(QPaintEvent *event)
{
    const GlassContext context = GlassContext::of(this);
    if (m_showsBackdrop) {
        paintOverBackdrop(*event, context);
        return;
    }
    QPainter painter(this);
    drawFill(painter, event->region(), context);
}

void GlassFrame::paintOverBackdrop(const QPaintEvent &event, const GlassContext &context)
{
    Backdrop::Key key = Backdrop::keyOf(*this);
    if (m_backdrop.isNull() || !(key == m_backdropKey) || !(context == m_backdropContext)) {
        m_backdrop = Backdrop::render(*this);
        QPainter painter(&m_backdrop);
        drawFill(painter, rect(), context);
        m_backdropKey = std::move(key);
        m_backdropContext = context;
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    PaintCache<GlassContext>::copy(painter, event, m_backdrop);
}

bool GlassFrame::canShowBackdrop() const
{
    if (!m_spec.shadow || m_spec.overlay || isWindow())
        return false;
    // A scrolled card moves under its backdrop at every step: there the layers under it paint as they are.
    for (const QWidget *at = parentWidget(); at && !at->isWindow(); at = at->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(at))
            return false;
    return true;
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
    const bool backdrop = canShowBackdrop();
    if (backdrop != m_showsBackdrop) {
        m_showsBackdrop = backdrop;
        setAttribute(Qt::WA_OpaquePaintEvent, backdrop);
        if (backdrop)
            Backdrop::add(this);
        else
            Backdrop::remove(this);
        m_backdrop = QImage();
    }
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
