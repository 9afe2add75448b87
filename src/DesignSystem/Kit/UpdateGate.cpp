#include "DesignSystem/Kit/UpdateGate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <deque>

namespace pv {

namespace {

/// The refreshes due take turns. A burst that wakes every view at once (files dropped: the stage switch, the
/// queue, the strip, the figures) would otherwise run its refreshes back to back, and the window could neither
/// paint nor take input until the last had run. Each turn of the event loop runs the refreshes that were due
/// when it began, for a few milliseconds at most; the rest run in the next turn, after the paint. A child of
/// the application object, so its timer goes with the event loop it runs on.
class Turns final : public QObject {
public:
    static Turns &shared()
    {
        static QPointer<Turns> turns;
        if (!turns)
            turns = new Turns(QCoreApplication::instance());
        return *turns;
    }

    void add(UpdateGate *gate)
    {
        m_due.emplace_back(gate);
        // A timer rather than a posted call: the event loop handles every posted event in one pass, so a
        // posted refresh would run straight after the burst that asked for it and the two would freeze the
        // window as one.
        if (!m_timer.isActive())
            m_timer.start(1);
    }

private:
    explicit Turns(QObject *parent) : QObject(parent)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { runTurn(); });
    }

    void runTurn()
    {
        constexpr qint64 budgetNs = 4'000'000;
        QElapsedTimer clock;
        clock.start();
        // Only what was due when the turn began: a refresh that asks for another leaves it to a later turn.
        std::size_t count = m_due.size();
        while (count > 0) {
            --count;
            const QPointer<UpdateGate> gate = m_due.front();
            m_due.pop_front();
            if (gate)
                gate->runDue();
            if (clock.nsecsElapsed() >= budgetNs)
                break;
        }
        if (count > 0)
            m_timer.start(0); // what this turn left: straight after the paint
        else if (!m_due.empty() && !m_timer.isActive())
            m_timer.start(1);
    }

    std::deque<QPointer<UpdateGate>> m_due;
    QTimer m_timer;
};

} // namespace

int UpdateGate::s_pending = 0;

UpdateGate::UpdateGate(std::function<void()> refresh, QObject *parent) : QObject(parent), m_refresh(std::move(refresh))
{
}

UpdateGate::~UpdateGate()
{
    if (m_pending)
        --s_pending;
}

int UpdateGate::pendingCount() { return s_pending; }

void UpdateGate::request()
{
    if (m_pending)
        return;
    m_pending = true;
    ++s_pending;
    Turns::shared().add(this);
}

void UpdateGate::runDue()
{
    if (!m_pending)
        return;
    m_pending = false;
    --s_pending;
    m_refresh();
}

} // namespace pv
