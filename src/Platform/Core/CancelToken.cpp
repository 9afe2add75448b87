/*
 * Keeps the flag, mutex and condition variable in one shared State, so firing through one copy is
 * seen by the others and wakes their waiters.
 */
#include "Platform/Core/CancelToken.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

struct CancelToken::State {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable woken;
};

CancelToken::CancelToken() : m_state(std::make_shared<State>()) {}

void CancelToken::cancel() const
{
    {
        // Without this lock, a waiter that has just found the flag unset but is not yet asleep
        // could miss the notification and sleep its full duration.
        std::lock_guard lock(m_state->mutex);
        m_state->cancelled.store(true);
    }
    m_state->woken.notify_all();
}

bool CancelToken::isCancelled() const
{
    return m_state->cancelled.load();
}

void CancelToken::throwIfCancelled() const
{
    if (isCancelled())
        throw Cancelled();
}

bool CancelToken::waitFor(std::chrono::milliseconds duration) const
{
    std::unique_lock lock(m_state->mutex);
    return m_state->woken.wait_for(lock, duration, [this] { return m_state->cancelled.load(); });
}

const CancelToken &CancelToken::none()
{
    static const CancelToken token;
    return token;
}
