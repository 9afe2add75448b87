#pragma once

// What the benches watch on the GUI thread: its CPU time and its time waiting for a processor, an event loop
// run without sleeping, and a heartbeat that tells the longest stall apart from the thread's own work.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace GuiThreadWatch {

/// The GUI thread's time waiting for a processor (runnable but not running), from the kernel's scheduler
/// statistics; 0 where they are not kept.
inline double threadRunQueueMs()
{
    QFile stats(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stats.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stats.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields.at(1).toDouble() / 1e6 : 0;
}

inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

/// Runs the event loop until `done` holds or `timeoutMs` has passed; unlike QTest's waits, it never sleeps
/// between events, which a heartbeat would count as a stall.
template <typename Predicate>
bool runUntil(Predicate done, int timeoutMs)
{
    bool met = done();
    if (met)
        return true;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        met = done();
        if (met || clock.elapsed() >= timeoutMs)
            loop.quit();
    });
    poll.start();
    loop.exec();
    return met;
}

inline void runFor(int ms)
{
    runUntil([] { return false; }, ms);
}

/// A 5-ms timer on the GUI thread: the longest gap between its beats is the longest stall, and the GUI
/// thread's CPU time between beats tells its own work apart from waiting.
class Heartbeat final {
public:
    Heartbeat()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { beat(); });
        m_clock.start();
        m_lastCpu = threadCpuMs();
        m_lastQueued = threadRunQueueMs();
        m_timer.start();
    }
    double elapsedMs() const { return m_clock.nsecsElapsed() / 1e6; }
    /// Prints "name|1|result ms|longest stall ms|longest CPU stretch ms|longest blocked stretch ms|", counting
    /// a last beat now. Blocked: neither running nor waiting for a processor (a lock, a wait on another
    /// thread), which a loaded machine does not inflate.
    void report(const char *name, double resultMs)
    {
        beat();
        m_timer.stop();
        std::printf("%s|1|%.1f|%.1f|%.1f|%.1f|\n", name, resultMs, m_longestGap / 1e6, m_longestBusy,
                    m_longestBlocked);
        std::fflush(stdout);
    }

private:
    void beat()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const double gapMs = (now - m_lastBeat) / 1e6;
        m_longestGap = std::max(m_longestGap, now - m_lastBeat);
        m_lastBeat = now;
        const double cpu = threadCpuMs();
        const double queued = threadRunQueueMs();
        m_longestBusy = std::max(m_longestBusy, cpu - m_lastCpu);
        m_longestBlocked = std::max(m_longestBlocked, gapMs - (cpu - m_lastCpu) - (queued - m_lastQueued));
        m_lastCpu = cpu;
        m_lastQueued = queued;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastBeat = 0;
    qint64 m_longestGap = 0;
    double m_lastCpu = 0;
    double m_longestBusy = 0;
    double m_lastQueued = 0;
    double m_longestBlocked = 0;
};

} // namespace GuiThreadWatch
