#include "DesignSystem/Kit/UpdateGate.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <ctime>

namespace pv {

namespace {

// The refreshes waiting for their turn, in the order their gates asked. A turn of the event loop runs those
// that were waiting when it began until they have used a few milliseconds of the GUI thread; the rest wait
// for the next turn. When a drop wakes every view at once, the heavy refreshes thus run one after another
// with the window's own events (its paints, the input) let in between, instead of as one long stretch, while
// a handful of light ones still land together.
struct Waiting {
    QPointer<UpdateGate> gate; // a gate that went away meanwhile is skipped
    std::function<void()> run;
};

struct Turns {
    QList<Waiting> waiting;
    QPointer<QTimer> next; // the application's; fires once per turn
};

constexpr qint64 turnBudgetUs = 4000;

Turns &turns()
{
    static Turns t; // GUI thread only
    return t;
}

// The GUI thread's own CPU time: what a turn costs, which other programs busy on the machine do not lengthen.
qint64 threadCpuUs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void runTurn();

// Schedules a turn `ms` from now unless one is scheduled.
void arm(int ms)
{
    Turns &t = turns();
    if (!t.next) {
        t.next = new QTimer(QCoreApplication::instance());
        t.next->setSingleShot(true);
        t.next->setTimerType(Qt::PreciseTimer);
        QObject::connect(t.next, &QTimer::timeout, t.next, runTurn);
    }
    if (!t.next->isActive())
        t.next->start(ms);
}

void runTurn()
{
    Turns &t = turns();
    const qint64 start = threadCpuUs();
    // Gates asking during this turn wait for the next one, as they would for a timer of their own.
    qsizetype due = t.waiting.size();
    while (due-- > 0) {
        const Waiting next = t.waiting.takeFirst();
        if (!next.gate)
            continue;
        next.run();
        if (threadCpuUs() - start >= turnBudgetUs)
            break;
    }
    // The rest go on in the next pass of the event loop, after what this turn made the window do. A timer
    // rather than a posted call: the event loop handles every posted event in one pass, so a posted refresh
    // would run straight after the burst that asked for it and the two would freeze the window as one.
    if (!t.waiting.isEmpty())
        arm(0);
}

} // namespace

UpdateGate::UpdateGate(std::function<void()> refresh, QObject *parent) : QObject(parent), m_refresh(std::move(refresh))
{
}

void UpdateGate::request()
{
    if (m_pending)
        return;
    m_pending = true;
    turns().waiting.append({this, [this] {
                                m_pending = false;
                                m_refresh();
                            }});
    arm(1); // a moment later, so a burst of notices handled in this pass is heard once
}

} // namespace pv
