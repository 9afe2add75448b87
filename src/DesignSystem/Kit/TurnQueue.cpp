#include "DesignSystem/Kit/TurnQueue.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>

#include <algorithm>
#include <ctime>

namespace pv {

namespace {

std::chrono::nanoseconds threadCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

/// The GUI thread's CPU time when its event loop began the pass it is in. A pass hands out everything that
/// is ready at once (posted events such as a repaint of the window, then every timer that is due), and input
/// that arrives meanwhile waits for the next pass.
class LoopPass final {
public:
    static LoopPass &instance()
    {
        static LoopPass pass;
        return pass;
    }

    std::chrono::nanoseconds spent() const { return threadCpuTime() - m_startedAt; }

private:
    LoopPass()
    {
        // A waiting pass says it is about to block when it begins; a pass that does not wait says it is awake.
        auto *dispatcher = QAbstractEventDispatcher::instance();
        if (!dispatcher)
            return;
        const auto begin = [this] { m_startedAt = threadCpuTime(); };
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, begin);
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, begin);
        begin();
    }

    std::chrono::nanoseconds m_startedAt{};
};

/// How long a pass may already have worked for a turn to join it: about half a frame.
constexpr std::chrono::milliseconds passFull{6};

} // namespace

TurnQueue::TurnQueue(std::chrono::nanoseconds budget, int maxPerTurn, QObject *parent)
    : QObject(parent), m_budget(budget), m_maxPerTurn(std::max(1, maxPerTurn))
{
    // Turns wait on a timer rather than a posted call: the event loop handles every posted event in one pass,
    // so a posted turn would run straight after the burst that queued it and the two would freeze the window
    // as one.
    m_nextTurn.setSingleShot(true);
    connect(&m_nextTurn, &QTimer::timeout, this, &TurnQueue::runTurn);
    LoopPass::instance();
}

void TurnQueue::post(QObject *context, std::function<void()> work)
{
    m_pieces.push_back({context, std::move(work)});
    if (!m_nextTurn.isActive())
        m_nextTurn.start(1);
}

void TurnQueue::runTurn()
{
    // A pass that has already worked half a frame (a repaint of the whole window, say) gets no turn on top:
    // the turn waits for the next pass, so that input gets in between. Once only, so that a run of busy
    // passes cannot put the pieces off for ever.
    if (!m_putOff && LoopPass::instance().spent() >= passFull) {
        m_putOff = true;
        m_nextTurn.start(0);
        return;
    }
    m_putOff = false;
    QElapsedTimer clock;
    clock.start();
    // Only what was queued when the turn began: a piece that queues another leaves it to a later turn.
    std::size_t due = m_pieces.size();
    int ran = 0;
    while (due > 0 && ran < m_maxPerTurn && clock.nsecsElapsed() < m_budget.count()) {
        --due;
        const Piece piece = std::move(m_pieces.front());
        m_pieces.pop_front();
        if (!piece.context)
            continue;
        piece.work();
        ++ran;
    }
    if (m_pieces.empty() || m_nextTurn.isActive())
        return;
    m_nextTurn.start(due > 0 ? 0 : 1); // what this turn left: straight after the paint
}

} // namespace pv
