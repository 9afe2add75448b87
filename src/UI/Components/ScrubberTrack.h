#pragma once

#include "Tools/Video/Trim/TrimOptions.h"

#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

/// The scrubber's timeline over its background (a film strip or a waveform, placed under it by the owner):
/// the stretches no range covers dimmed, one outlined band per range (the active one in the accent colour),
/// the playhead, and the active range's two handles. A press on the track seeks there and dragging scrubs;
/// a click on another range's band makes that range active; dragging a handle moves its edge. It owns no state: it
/// shows what it is given and reports what the pointer asks for. Assistive technology sees the track as
/// "Timeline" holding two sliders, "Start handle" and "End handle", over the active range's edges, which move
/// them as a drag would. GUI thread.
class ScrubberTrack final : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(double seconds)> seek;
        std::function<void(const QUuid &id)> activate;
        std::function<void(bool isStart, double seconds)> dragHandle; ///< the handle's edge goes to `seconds`
    };

    ScrubberTrack(Actions actions, double handleWidth, QWidget *parent = nullptr);

    void setDuration(double duration);
    void setRanges(const QList<TrimSegment> &segments, std::optional<int> active);
    void setPlayhead(double seconds);

    /// Where a handle is drawn (and can be grabbed) for the active range's edge; empty without one.
    QRectF handleRect(bool isStart) const;
    /// The time of the active range's start or end; none without an active range.
    std::optional<double> handleTime(bool isStart) const;
    double duration() const { return m_duration; }
    /// Asks for the active range's start or end to go to `seconds`, as dragging its handle there would.
    void moveHandle(bool isStart, double seconds);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Drag { none, scrub, pendingBand, startHandle, endHandle };

    double secondsAt(double x) const;
    double xFor(double seconds) const;
    std::optional<int> bandAt(QPointF point) const;
    QRectF playheadRect() const;
    QRect playheadArea() const; ///< what to repaint when the playhead moves

    Actions m_actions;
    double m_handleWidth;
    double m_duration = 0;
    QList<TrimSegment> m_segments;
    std::optional<int> m_active;
    double m_playhead = 0;
    Drag m_drag = Drag::none;
    int m_pressedBand = -1;
    QPointF m_pressPosition;
};
