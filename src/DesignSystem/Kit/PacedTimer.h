#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace pv {

/// A single-shot timer for GUI work that can wait a pass of the event loop (the next few rows of a long list,
/// the next turn of queued pieces). When it fires while a repaint put off is on its way, the work waits until
/// that repaint is drawn, so that the window first shows what is done. When it fires in a pass that has
/// already worked half a frame, the work waits for the next pass, so that input gets in between; once only,
/// so that a run of busy passes cannot put it off for ever. GUI thread.
class PacedTimer final : public QObject {
    Q_OBJECT

public:
    explicit PacedTimer(std::function<void()> work, QObject *parent = nullptr);

    /// Runs the work `ms` from now, or later as above; a start while one is due moves it.
    void start(int ms = 0);
    bool isActive() const { return m_timer.isActive(); }

private:
    void fire();

    std::function<void()> m_work;
    QTimer m_timer;
    bool m_putOff = false; // the last firing was put off to the next pass for a busy one
};

} // namespace pv
