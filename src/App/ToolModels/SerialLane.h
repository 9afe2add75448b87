#pragma once

#include <QThreadPool>

#include <functional>
#include <memory>

/// Runs tasks on one background lane one at a time: the highest priority first, tasks of equal priority in
/// the order they were posted. The tasks share the lane's threads with all its other work but never overlap
/// one another, so they may use what only one thread at a time may use (an open document, a file written
/// in order). A task must not throw; one that does is logged and the next one runs.
///
/// GUI thread (posting, `clear`, `waitForDone`, destruction); the tasks run on the lane, which must outlive
/// this object. Destroying it waits for every task posted and not cleared, so nothing posted is lost.
class SerialLane {
public:
    explicit SerialLane(QThreadPool &lane);
    ~SerialLane();
    SerialLane(const SerialLane &) = delete;
    SerialLane &operator=(const SerialLane &) = delete;

    /// Queues `task`; a higher `priority` runs before the tasks already waiting.
    void post(std::function<void()> task, int priority = 0);
    /// Drops every task that has not started; the one running goes on.
    void clear();
    /// Blocks until every task posted and not cleared has run.
    void waitForDone();

private:
    struct State;
    /// Runs the queued tasks on a lane thread until none is left.
    static void drain(const std::shared_ptr<State> &state);

    QThreadPool &m_lane;
    std::shared_ptr<State> m_state;
};
