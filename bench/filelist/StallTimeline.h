#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTimer>

#include <utility>

/// One clock for the whole run, and what happened on it: marks the bench writes, calls it times, stalls of the
/// GUI thread (gaps in a 5-ms heartbeat) and event deliveries that took long. Printed as a timeline so that a
/// stall can be put beside its cause. GUI thread only.
class StallTimeline {
public:
    static constexpr qint64 reportedStallMs = 20; ///< gaps and events at least this long are written down
    static constexpr qint64 reportedCpuMs = 8;    ///< and events whose own CPU time is at least this long

    StallTimeline() { m_clock.start(); }

    qint64 now() const { return m_clock.elapsed(); }
    void mark(const QString &what) { m_entries.append({now(), 0, what}); }
    void record(qint64 at, qint64 ms, const QString &what) { m_entries.append({at, ms, what}); }
    /// Runs `work`, writing down how long it took; returns its result.
    template <typename Work>
    auto timed(const QString &what, Work &&work)
    {
        const qint64 start = now();
        struct Recorder {
            StallTimeline &timeline;
            qint64 start;
            const QString &what;
            ~Recorder() { timeline.record(start, timeline.now() - start, what); }
        } recorder{*this, start, what};
        return std::forward<Work>(work)();
    }
    /// Prints the entries in time order to stderr.
    void print() const;

private:
    struct Entry {
        qint64 at, ms;
        QString what;
    };
    QElapsedTimer m_clock;
    QList<Entry> m_entries;
};

/// The longest gap between the beats of a 5-ms timer while it lives; long gaps also go to the timeline.
class Heartbeat {
public:
    explicit Heartbeat(StallTimeline *timeline = nullptr);
    qint64 longestMs() const { return m_longest; }
    /// The most CPU time the GUI thread spent between two beats: the longest stretch of its own work, which
    /// other programs competing for the cores do not lengthen.
    qint64 longestBusyMs() const { return m_longestBusyUs / 1000; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    StallTimeline *m_timeline;
    qint64 m_longest = 0;
    qint64 m_cpuAtBeatUs = 0;
    qint64 m_longestBusyUs = 0;
};

/// Times every event delivery; those that take long go to the timeline with their receiver and type. With
/// PV_BENCH_NESTED_MS set to a number of milliseconds, deliveries nested inside another (a widget's paint
/// inside the window's repaint, a layout inside a show) that used at least that much CPU time are written
/// down too, indented by depth and named by the receiver's object name and the painted rectangle, so that a
/// slow repaint can be put down to the widget that made it slow. With PV_BENCH_BEATS set, each heartbeat and
/// each pass of the event loop (it is about to block, or awake) is written down as well.
class TimingApplication final : public QApplication {
public:
    TimingApplication(int &argc, char **argv);
    void setTimeline(StallTimeline *timeline) { m_timeline = timeline; }
    bool notify(QObject *receiver, QEvent *event) override;

private:
    StallTimeline *m_timeline = nullptr;
    int m_depth = 0;
    qint64 m_nestedCpuUs = -1; // from PV_BENCH_NESTED_MS; below zero: nested deliveries are not written down
};
