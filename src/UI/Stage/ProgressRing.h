#pragma once

#include "DesignSystem/Kit/PaintedText.h"

#include <QWidget>

namespace pv {
class Animator;
} // namespace pv

/// The circular figure of a running job: a dark disc, a track, an ember arc from twelve o'clock clockwise for
/// `fraction` (clamped to 0…1), and the whole percent in the middle, taken from the unclamped fraction. A
/// fraction that is not a finite number draws and reads as 0. The arc moves with the snappy motion. Screen
/// readers hear "13 percent". GUI thread.
class ProgressRing final : public QWidget, public pv::PaintedText {
    Q_OBJECT

public:
    static constexpr int defaultSize = 132;

    explicit ProgressRing(double fraction = 0, int size = defaultSize, QWidget *parent = nullptr);

    double fraction() const { return m_fraction; }
    void setFraction(double fraction);
    /// The figure drawn: "13%" for 0.125.
    QString figureText() const;
    QString paintedText() const override { return figureText(); }
    /// The arc's share of the circle now drawn.
    double drawnArc() const { return m_arc; }

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction = 0;
    double m_arc = 0;
    int m_size;
    pv::Animator *m_animator;
};
