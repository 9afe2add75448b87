#pragma once

#include "DesignSystem/Kit/Button.h"

namespace pv {

/// An on/off switch: an accent track when on, a grey one when off, and a knob that slides with the snappy
/// motion. Checkable; `clicked(on)` reports a person's change (a click, Space, or assistive technology's
/// Toggle), `toggled` also the owner's `setChecked`. GUI thread.
class Switch final : public Button {
    Q_OBJECT

public:
    explicit Switch(QWidget *parent = nullptr);

    /// The knob's position, 0 (off) to 1 (on), as painted now.
    double knobPosition() const { return m_knob; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void follow();

    double m_knob = 0;
    Animator *m_animator;
};

} // namespace pv
