#pragma once

#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/PaintCache.h"

#include <QPointer>
#include <QWidget>

namespace pv {

class ShadowUnderlay;

/// A container drawn as a glass surface: the fill under its children, the edge over them (an overlay child
/// that takes no clicks), and a `ShadowUnderlay` sibling from its first show when its surface casts a shadow.
/// Give it a layout for its content. GUI thread.
class GlassFrame : public QWidget {
    Q_OBJECT

public:
    explicit GlassFrame(const GlassSpec &spec, QWidget *parent = nullptr);

    const GlassSpec &spec() const { return m_spec; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    class EdgeOverlay;

    GlassSpec m_spec;
    EdgeOverlay *m_edge = nullptr;
    QPointer<ShadowUnderlay> m_shadow;
    PaintCache<GlassContext> m_fill;
};

} // namespace pv
