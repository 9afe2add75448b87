#include "Platform/Core/WorkQueue.h"

#include "Platform/Core/Logging.h"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>
#include <utility>

struct WorkQueue::State {
    State(QThreadPool &pool, int concurrency) : pool(pool), concurrency(concurrency) {}

    /// How many tasks may run at once now.
    int limit() const { return concurrency > 0 ? concurrency : std::max(1, pool.maxThreadCount()); }

    QThreadPool &pool;
    const int concurrency;
    std::mutex mutex;
    /// Highest priority first; equal keys keep the order they were inserted in.
    std::multimap<int, std::function<void()>, std::greater<>> waiting;
    /// Turns of this queue started on the pool and not yet over (queued there or running).
    int turns = 0;
    bool closed = false;
};

WorkQueue::WorkQueue(QThreadPool &pool, int concurrency) : m_state(std::make_shared<State>(pool, concurrency)) {}

WorkQueue::~WorkQueue()
{
    close();
}

void WorkQueue::post(std::function<void()> task, int priority)
{
    {
        const std::lock_guard lock(m_state->mutex);
        if (m_state->closed)
            return;
        m_state->waiting.emplace(priority, std::move(task));
        if (m_state->turns >= m_state->limit())
            return;
        ++m_state->turns;
    }
    m_state->pool.start([state = m_state] { runNext(state); });
}

void WorkQueue::clear()
{
    decltype(State::waiting) dropped; // destroyed outside the lock: a task's captures may post again
    const std::lock_guard lock(m_state->mutex);
    dropped.swap(m_state->waiting);
}

void WorkQueue::close()
{
    decltype(State::waiting) dropped;
    const std::lock_guard lock(m_state->mutex);
    m_state->closed = true;
    dropped.swap(m_state->waiting);
}

void WorkQueue::runNext(const std::shared_ptr<State> &state)
{
    std::function<void()> task;
    {
        const std::lock_guard lock(state->mutex);
        if (state->closed || state->waiting.empty() || state->turns > state->limit()) {
            --state->turns;
            return;
        }
        const auto next = state->waiting.begin();
        task = std::move(next->second);
        state->waiting.erase(next);
    }
    try {
        task();
    } catch (const std::exception &error) {
        qCWarning(lcBackground).noquote() << "A background task failed:" << error.what();
    } catch (...) {
        qCWarning(lcBackground) << "A background task failed with an unknown error";
    }
    task = nullptr;
    {
        const std::lock_guard lock(state->mutex);
        if (state->closed || state->waiting.empty()) {
            --state->turns;
            return;
        }
    }
    // The thread goes back to the pool; the next task waits its turn behind what else the pool has queued.
    state->pool.start([state] { runNext(state); });
}
