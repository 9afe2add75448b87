/*
 * Runs tasks in turn on a shared thread pool by keeping at most one drain active. Posting queues
 * the task and starts a drain if there is none; the drain takes tasks until the queue is empty,
 * then wakes whoever waits. Queue and flag change under one mutex, so no task can slip in
 * unnoticed as a drain ends.
 */
#include "App/ToolModels/SerialLane.h"

#include "Platform/Core/Logging.h"

#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>

struct SerialLane::State {
    // Guards the queue and the flag; it is not held while a task runs, so a long task does not
    // block posting.
    std::mutex mutex;
    std::condition_variable idle;
    /// Highest priority first; equal keys keep the order they were inserted in.
    std::multimap<int, std::function<void()>, std::greater<>> queue;
    /// A drain is queued on the lane or running there.
    bool draining = false;
};

SerialLane::SerialLane(QThreadPool &lane) : m_lane(lane), m_state(std::make_shared<State>()) {}

SerialLane::~SerialLane()
{
    waitForDone();
}

void SerialLane::post(std::function<void()> task, int priority)
{
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->queue.emplace(priority, std::move(task));
        // The active drain looks at the queue again after each task and will find this one.
        if (m_state->draining)
            return;
        m_state->draining = true;
    }
    // The drain shares ownership of the state, because a waiting destructor may finish while the
    // drain is still releasing the mutex.
    m_lane.start([state = m_state] { drain(state); });
}

void SerialLane::clear()
{
    const std::lock_guard lock(m_state->mutex);
    // The flag is left alone: the drain finds the empty queue and resets it itself.
    m_state->queue.clear();
}

void SerialLane::waitForDone()
{
    std::unique_lock lock(m_state->mutex);
    m_state->idle.wait(lock, [this] { return !m_state->draining; });
}

void SerialLane::drain(const std::shared_ptr<State> &state)
{
    for (;;) {
        std::function<void()> task;
        {
            const std::lock_guard lock(state->mutex);
            if (state->queue.empty()) {
                state->draining = false;
                state->idle.notify_all();
                return;
            }
            // With priorities 0, 5 and 5 waiting, the 5 posted first runs, then the other 5, then
            // the 0.
            const auto next = state->queue.begin();
            task = std::move(next->second);
            state->queue.erase(next);
        }
        // An exception leaving the loop would keep draining true, and waitForDone would block
        // forever.
        try {
            task();
        } catch (const std::exception &error) {
            qCWarning(lcViews).noquote() << "A background task failed:" << error.what();
        } catch (...) {
            qCWarning(lcViews) << "A background task failed with an unknown error";
        }
    }
}
