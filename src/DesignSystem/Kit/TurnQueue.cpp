#include "DesignSystem/Kit/TurnQueue.h"

#include "DesignSystem/Kit/LoopPass.h"
#include "DesignSystem/Kit/RepaintPacing.h"

#include <QElapsedTimer>

#include <algorithm>

namespace pv {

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
    // A pass whose repaint was put off gets no turn: the window first shows what is done, then the turn adds
    // to it. That repaint comes at the head of the next pass, so this cannot put the turn off for ever.
    if (RepaintPacing::isWaiting()) {
        m_nextTurn.start(0);
        return;
    }
    // Nor does a pass that has already worked half a frame (a repaint of the whole window, say): the turn
    // waits for the next pass, so that input gets in between. Once only, so that a run of busy passes cannot
    // put the pieces off for ever.
    if (!m_putOff && LoopPass::instance().isFull()) {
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
