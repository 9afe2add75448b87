#include "DesignSystem/Kit/TurnQueue.h"

#include <QElapsedTimer>

#include <algorithm>

namespace pv {

TurnQueue::TurnQueue(std::chrono::nanoseconds budget, int maxPerTurn, QObject *parent)
    : QObject(parent), m_budget(budget), m_maxPerTurn(std::max(1, maxPerTurn)), m_nextTurn([this] { runTurn(); })
{
    // Turns wait on a timer rather than a posted call: the event loop handles every posted event in one pass,
    // so a posted turn would run straight after the burst that queued it and the two would freeze the window
    // as one.
}

void TurnQueue::post(QObject *context, std::function<void()> work)
{
    m_pieces.push_back({context, std::move(work)});
    if (!m_nextTurn.isActive())
        m_nextTurn.start(1);
}

void TurnQueue::runTurn()
{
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
