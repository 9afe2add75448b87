#include "UI/Components/TurnQueue.h"

#include <QElapsedTimer>

#include <algorithm>

TurnQueue::TurnQueue(std::chrono::milliseconds budget, int maxPerTurn, QObject *parent)
    : QObject(parent), m_budget(budget), m_maxPerTurn(std::max(1, maxPerTurn))
{
    // The next turn waits on a timer: a posted call would run in the same pass, with no paint or input in
    // between.
    m_nextTurn.setSingleShot(true);
    m_nextTurn.setInterval(1);
    connect(&m_nextTurn, &QTimer::timeout, this, &TurnQueue::runTurn);
}

void TurnQueue::post(QObject *context, std::function<void()> work)
{
    m_pieces.push_back({context, std::move(work)});
    if (!m_nextTurn.isActive())
        m_nextTurn.start();
}

void TurnQueue::runTurn()
{
    QElapsedTimer clock;
    clock.start();
    int ran = 0;
    while (!m_pieces.empty() && ran < m_maxPerTurn && clock.elapsed() < m_budget.count()) {
        const Piece piece = std::move(m_pieces.front());
        m_pieces.pop_front();
        if (!piece.context)
            continue;
        piece.work();
        ++ran;
    }
    if (!m_pieces.empty() && !m_nextTurn.isActive())
        m_nextTurn.start();
}
