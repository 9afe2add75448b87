#include "StallTimeline.h"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QMetaEnum>
#include <QPaintEvent>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

/// CPU time this thread has used, in microseconds: unlike the wall clock, it does not grow while the
/// thread waits for a core on a busy machine.
qint64 threadCpuMicroseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

/// PV_BENCH_BEATS set: every beat and every pass of the event loop goes to the timeline too.
bool marksBeats()
{
    static const bool beats = qEnvironmentVariableIsSet("PV_BENCH_BEATS");
    return beats;
}

} // namespace

void StallTimeline::print() const
{
    QList<Entry> entries = m_entries;
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.at < b.at; });
    for (const Entry &entry : entries) {
        if (entry.ms > 0)
            std::fprintf(stderr, "%7lld ms  %-60s %5lld ms\n", entry.at, qPrintable(entry.what), entry.ms);
        else
            std::fprintf(stderr, "%7lld ms  %s\n", entry.at, qPrintable(entry.what));
    }
}

Heartbeat::Heartbeat(StallTimeline *timeline) : m_timeline(timeline)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        const qint64 gap = m_clock.restart();
        m_longest = std::max(m_longest, gap);
        const qint64 cpu = threadCpuMicroseconds();
        const qint64 busy = cpu - m_cpuAtBeatUs;
        m_cpuAtBeatUs = cpu;
        m_longestBusyUs = std::max(m_longestBusyUs, busy);
        if (m_timeline && marksBeats())
            m_timeline->mark(QStringLiteral("· beat, busy %1 µs").arg(busy));
        if (m_timeline && gap >= StallTimeline::reportedStallMs)
            m_timeline->record(m_timeline->now() - gap, gap,
                               QStringLiteral("(GUI thread stalled, busy %1 ms)").arg(busy / 1000));
    });
    m_clock.start();
    m_cpuAtBeatUs = threadCpuMicroseconds();
    m_timer.start();
}

TimingApplication::TimingApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    bool ok = false;
    const double ms = qEnvironmentVariable("PV_BENCH_NESTED_MS").toDouble(&ok);
    if (ok && ms >= 0)
        m_nestedCpuUs = qint64(ms * 1000);
    if (auto *dispatcher = QAbstractEventDispatcher::instance(); dispatcher && marksBeats()) {
        const auto mark = [this](const QString &what) {
            if (m_timeline)
                m_timeline->mark(what);
        };
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                [mark] { mark(QStringLiteral("· about to block")); });
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [mark] { mark(QStringLiteral("· awake")); });
    }
}

bool TimingApplication::notify(QObject *receiver, QEvent *event)
{
    // Only the GUI thread's deliveries: those of threads with event loops of their own (the preview player's)
    // are not what the heartbeat measures, and the timeline and depth are the GUI thread's.
    if (!m_timeline || QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    const QEvent::Type type = event->type();
    const char *className = receiver->metaObject()->className(); // the receiver may be gone afterwards
    QString nestedName;
    if (m_nestedCpuUs >= 0) {
        nestedName = QString::fromLatin1(className);
        if (!receiver->objectName().isEmpty())
            nestedName += QLatin1Char('"') + receiver->objectName() + QLatin1Char('"');
        if (type == QEvent::Paint) {
            const QRect r = static_cast<QPaintEvent *>(event)->rect();
            nestedName += QStringLiteral(" %1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
        }
    }
    const int depth = m_depth;
    const qint64 start = m_timeline->now();
    const qint64 cpuStart = threadCpuMicroseconds();
    ++m_depth;
    const bool handled = QApplication::notify(receiver, event);
    --m_depth;
    const qint64 ms = m_timeline->now() - start;
    const qint64 cpuUs = threadCpuMicroseconds() - cpuStart;
    const qint64 cpuMs = cpuUs / 1000;
    if (m_nestedCpuUs >= 0 && cpuUs >= m_nestedCpuUs && (depth > 0 || cpuMs < StallTimeline::reportedCpuMs)) {
        const char *typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
        m_timeline->record(start, ms,
                           QStringLiteral("%1%2 to %3 (cpu %4 ms)")
                               .arg(QString(depth * 2, QLatin1Char(' ')),
                                    typeName ? QString::fromLatin1(typeName) : QString::number(type), nestedName)
                               .arg(double(cpuUs) / 1000, 0, 'f', 1));
    }
    // Only the outermost delivery: a nested one is already inside its parent's time.
    if (m_depth == 0 && (ms >= StallTimeline::reportedStallMs || cpuMs >= StallTimeline::reportedCpuMs)) {
        const char *typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
        m_timeline->record(start, ms,
                           QStringLiteral("event %1 to %2 (cpu %3 ms)")
                               .arg(typeName ? QString::fromLatin1(typeName) : QString::number(type),
                                    QString::fromLatin1(className))
                               .arg(cpuMs));
    }
    return handled;
}
