#pragma once

#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Backdrop.h"
#include "DesignSystem/Kit/NinePieces.h"

#include <QPointer>
#include <QWidget>

namespace pv {

class ShadowUnderlay;

/// A container drawn as a glass surface: the fill under its children, the edge over them (an overlay child
/// that takes no clicks), and a `ShadowUnderlay` sibling from its first show when its surface casts a shadow.
/// A card that casts a shadow and sits still in the window (not in a scrolled view, not a window of its own)
/// paints as opaque: it keeps what the window paints under it (backdrop, shadows) with its fill over it as one
/// image, so a change of its content repaints that content over one copied image instead of every layer under
/// it. Give it a layout for its content. GUI thread.
class GlassFrame : public QWidget {
    Q_OBJECT

public:
    explicit GlassFrame(const GlassSpec &spec, QWidget *parent = nullptr);
    ~GlassFrame() override;

    const GlassSpec &spec() const { return m_spec; }
    /// Whether the frame paints what lies under it itself (see above); settled at each show.
    bool showsBackdrop() const { return m_showsBackdrop; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    class EdgeOverlay;

    /// Draws the fill where it meets `region`.
    void drawFill(QPainter &painter, const QRegion &region, const GlassContext &context);
    void paintOverBackdrop(const QPaintEvent &event, const GlassContext &context);
    bool canShowBackdrop() const;

    GlassSpec m_spec;
    EdgeOverlay *m_edge = nullptr;
    QPointer<ShadowUnderlay> m_shadow;
    NinePieceImage m_fill;
    GlassContext m_fillContext;
    bool m_showsBackdrop = false;
    QImage m_backdrop; // what lies under the frame, with the fill over it
    Backdrop::Key m_backdropKey;
    GlassContext m_backdropContext;
};

} // namespace pv
