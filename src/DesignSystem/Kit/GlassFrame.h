#pragma once

#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/CardShadow.h"

#include <QWidget>

namespace pv {

/// A container drawn as a glass surface: the fill under its children, the edge over them (an overlay child
/// that takes no clicks), and from its first show a `CardShadow` under it when its surface casts one. The
/// fill and the edge are copied from small pieces kept in `QPixmapCache`; the fill is translucent, so what
/// lies under the card (the window's backdrop, its shadow, a live widget) shows through as it is painted.
/// Give it a layout for its content. GUI thread.
class GlassFrame : public QWidget {
    Q_OBJECT

public:
    explicit GlassFrame(const GlassSpec &spec, QWidget *parent = nullptr);

    const GlassSpec &spec() const { return m_spec; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    class EdgeOverlay;

    GlassSpec m_spec;
    EdgeOverlay *m_edge = nullptr;
    ShadowCaster m_shadow;
};

} // namespace pv
