#pragma once

#include <QThreadPool>

#include <functional>
#include <memory>

/// Tasks waiting for their turn on a thread pool (one of the application's background lanes), under one set of
/// rules:
/// - order: the highest priority first, tasks of equal priority in the order they were posted;
/// - concurrency: at most `concurrency` of them run at once; with 1 they never overlap, so they may use what only
///   one thread at a time may use (an open document, a file written in order). Between two tasks the queue hands
///   its thread back to the pool: the next task queues behind whatever else waits there, so a long queue holds
///   none of the pool's threads for longer than one task;
/// - close: `close` and the destructor drop every task that has not started; a task running goes on to its end;
/// - never blocking: nothing here waits for a task, so a task holds what it uses (by value or shared), never the
///   object that posted it, and hands its result back through `deliverIfAlive`.
/// A task must not throw; one that does is logged and the next one runs.
///
/// Any thread (usually the GUI thread). The pool must outlive the tasks posted (the lanes live until the
/// application object goes and wait for their work there).
class WorkQueue {
public:
    /// As many tasks at once as the pool has threads.
    static constexpr int kPoolWide = 0;

    explicit WorkQueue(QThreadPool &pool, int concurrency = 1);
    /// Closes the queue; returns at once.
    ~WorkQueue();
    WorkQueue(const WorkQueue &) = delete;
    WorkQueue &operator=(const WorkQueue &) = delete;

    /// Queues `task`; a higher `priority` runs before the tasks already waiting. Nothing once closed.
    void post(std::function<void()> task, int priority = 0);
    /// Drops every task that has not started; the ones running go on.
    void clear();
    /// Drops every task that has not started and takes no more.
    void close();

private:
    struct State;
    /// Runs the next waiting task on a pool thread, then queues itself again while tasks wait.
    static void runNext(const std::shared_ptr<State> &state);

    std::shared_ptr<State> m_state; // shared with the tasks started on the pool
};
