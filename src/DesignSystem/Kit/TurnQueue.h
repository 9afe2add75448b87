#pragma once

#include "DesignSystem/Kit/PacedTimer.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <deque>
#include <functional>

namespace pv {

/// Small pieces of GUI work that would otherwise all run in one pass of the event loop (the results of many
/// background loads finishing together, the refreshes a burst of changes wakes), run a few per turn instead:
/// each turn runs, oldest first, the pieces that were queued when it began, until `budget` has passed or
/// `maxPerTurn` have run, then gives the event loop back (paints, input). What a turn leaves runs straight
/// after the next paint; a piece queued by a running one waits for a later turn. Turns are paced as
/// `PacedTimer` says. A piece whose context has gone by its turn is skipped. GUI thread.
class TurnQueue final : public QObject {
    Q_OBJECT

public:
    TurnQueue(std::chrono::nanoseconds budget, int maxPerTurn, QObject *parent = nullptr);

    /// Queues `work` for a later turn, for as long as `context` lives.
    void post(QObject *context, std::function<void()> work);
    /// Pieces waiting for their turn.
    int pending() const { return int(m_pieces.size()); }

private:
    void runTurn();

    struct Piece {
        QPointer<QObject> context;
        std::function<void()> work;
    };
    std::chrono::nanoseconds m_budget;
    int m_maxPerTurn;
    std::deque<Piece> m_pieces;
    PacedTimer m_nextTurn;
};

} // namespace pv
