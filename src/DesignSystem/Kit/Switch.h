#pragma once

#include <QAbstractButton>

namespace pv {

class Animator;

/// An on/off switch: an accent track when on, a grey one when off, and a knob that slides with the snappy
/// motion. Checkable; `toggled` reports user changes and `setChecked` changes. GUI thread.
class Switch final : public QAbstractButton {
    Q_OBJECT

public:
    explicit Switch(QWidget *parent = nullptr);

    /// The knob's position, 0 (off) to 1 (on), as painted now.
    double knobPosition() const { return m_knob; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void follow();

    double m_knob = 0;
    Animator *m_animator;
};

} // namespace pv
