#pragma once

#include "DesignSystem/Kit/PaintedText.h"

#include <QPointer>
#include <QWidget>

class HeroPlayerController;
class QAbstractButton;

/// The play/scrub bar laid over a playable preview: a play/pause button, a scrubber that seeks while dragged
/// (a plain click seeks too) and "<elapsed> / <total>". Without a controller the button and the scrubber do
/// nothing and the total is the probed duration (at least 0.001 s). GUI thread; the controller is not owned
/// and may go away at any time. Screen readers read the bar as its "<elapsed> / <total>".
class TransportBar final : public QWidget, public pv::PaintedText {
    Q_OBJECT

public:
    static constexpr int barHeight = 50;

    TransportBar(HeroPlayerController *controller, double duration, QWidget *parent = nullptr);

    void setController(HeroPlayerController *controller);
    HeroPlayerController *controller() const { return m_controller; }
    /// The playhead shown (0 without a controller).
    double playhead() const;
    /// The total shown: the controller's duration, else the probed one (at least 0.001 s).
    double total() const;
    /// "0:12 / 1:05".
    QString readoutText() const;
    QString paintedText() const override { return readoutText(); }
    /// Seeks to the time under `x` of a scrubber `width` wide, held to the file; nothing without a
    /// controller or width.
    void scrubTo(double x, double width);

    QSize sizeHint() const override { return {320, barHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class PlayButton;
    class Scrubber;
    void refresh();
    QRectF readoutRect() const;

    QPointer<HeroPlayerController> m_controller;
    double m_duration;
    PlayButton *m_play;
    Scrubber *m_scrubber;
    QMetaObject::Connection m_connections[3];
    QString m_readout; // as last told to assistive technology
};
