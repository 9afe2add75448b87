#pragma once

// Private to Platform/Media.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace MediaExport {

/// Runs `produce` on a thread of its own, at most `capacity` items ahead of the thread that takes them with
/// `next`, so that making items (decoding and composing pictures) and using them (encoding) overlap.
///
/// `produce` gives the next item, or nothing at the end. Whatever it throws (a MediaError, Cancelled when the
/// token it watches fires) ends production and is rethrown by `next` on the taking thread. The thread starts
/// at the first `next`; the destructor stops it after the item it is making and joins it, so no thread
/// outlives the producer, whether the taker finished, failed or gave up. `next` is for one thread at a time.
template <typename T>
class BoundedProducer {
public:
    BoundedProducer(std::function<std::optional<T>()> produce, std::size_t capacity)
        : m_produce(std::move(produce)), m_capacity(capacity < 1 ? 1 : capacity)
    {
    }

    ~BoundedProducer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    BoundedProducer(const BoundedProducer &) = delete;
    BoundedProducer &operator=(const BoundedProducer &) = delete;

    /// The next item, waiting for it; nothing at the end. Rethrows what `produce` threw.
    std::optional<T> next()
    {
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_items.empty() || m_ended || m_failure; });
        if (m_failure)
            std::rethrow_exception(m_failure);
        if (m_items.empty())
            return std::nullopt;
        std::optional<T> item(std::move(m_items.front()));
        m_items.pop_front();
        lock.unlock();
        m_changed.notify_all();
        return item;
    }

private:
    void run()
    {
        for (;;) {
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_stopping || m_items.size() < m_capacity; });
                if (m_stopping)
                    return;
            }
            std::optional<T> item;
            try {
                item = m_produce();
            } catch (...) {
                // Not handled here: carried to the taking thread, which rethrows it.
                std::lock_guard lock(m_mutex);
                m_failure = std::current_exception();
                m_changed.notify_all();
                return;
            }
            std::lock_guard lock(m_mutex);
            if (!item)
                m_ended = true;
            else
                m_items.push_back(std::move(*item));
            m_changed.notify_all();
            if (m_ended)
                return;
        }
    }

    std::function<std::optional<T>()> m_produce;
    const std::size_t m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<T> m_items;
    bool m_ended = false;
    bool m_stopping = false;
    std::exception_ptr m_failure;
    std::thread m_thread; // last: started after, and joined before, everything above goes
};

} // namespace MediaExport
