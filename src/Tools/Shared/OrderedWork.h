#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

/// Runs tasks on a fixed set of worker threads and hands their results back in the order the tasks were
/// submitted, for work whose pieces are independent but whose results must be used in order (pages written
/// back into a PDF, frames handed to an encoder). Each task learns the number of the worker running it
/// (0 to workers − 1), so that state a thread may not share (a recogniser, a detector) can be kept per
/// worker: a slot is only ever touched by its own worker.
///
/// The caller bounds the memory in flight by taking results before submitting more (`pending`). Whatever a
/// task throws is rethrown by `takeNext` for that task, on the taking thread. The destructor drops the
/// tasks not yet started and waits for the running ones, so no worker outlives the object: a task that
/// watches a cancel token ends soon. `submit`, `pending` and `takeNext` are for one thread at a time.
template <typename Result>
class OrderedWork {
public:
    using Task = std::function<Result(int worker)>;

    explicit OrderedWork(int workers)
    {
        const int count = workers < 1 ? 1 : workers;
        m_threads.reserve(size_t(count));
        for (int worker = 0; worker < count; ++worker)
            m_threads.emplace_back([this, worker] { work(worker); });
    }

    ~OrderedWork()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_queue.clear();
        }
        m_queued.notify_all();
        for (std::thread &thread : m_threads)
            thread.join();
    }

    OrderedWork(const OrderedWork &) = delete;
    OrderedWork &operator=(const OrderedWork &) = delete;

    int workers() const { return int(m_threads.size()); }

    /// Queues `task` behind those already submitted; never waits.
    void submit(Task task)
    {
        {
            std::lock_guard lock(m_mutex);
            m_queue.emplace_back(m_submitted++, std::move(task));
        }
        m_queued.notify_one();
    }

    /// Tasks submitted whose results have not been taken yet.
    std::size_t pending() const { return m_submitted - m_taken; }

    /// The result of the oldest task not taken yet, waiting for it to finish; rethrows what it threw.
    /// Must not be called with nothing pending.
    Result takeNext()
    {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [this] { return m_results.count(m_taken) > 0; });
        auto found = m_results.find(m_taken);
        Outcome outcome = std::move(found->second);
        m_results.erase(found);
        ++m_taken;
        lock.unlock();
        if (outcome.failure)
            std::rethrow_exception(outcome.failure);
        return std::move(*outcome.result);
    }

private:
    struct Outcome {
        std::optional<Result> result;
        std::exception_ptr failure;
    };

    void work(int worker)
    {
        for (;;) {
            std::pair<std::size_t, Task> next;
            {
                std::unique_lock lock(m_mutex);
                m_queued.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                if (m_stopping)
                    return;
                next = std::move(m_queue.front());
                m_queue.pop_front();
            }
            Outcome outcome;
            try {
                outcome.result.emplace(next.second(worker));
            } catch (...) {
                // Not handled here: carried to the taking thread with the task's place in line.
                outcome.failure = std::current_exception();
            }
            {
                std::lock_guard lock(m_mutex);
                m_results.emplace(next.first, std::move(outcome));
            }
            m_finished.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_finished;
    std::deque<std::pair<std::size_t, Task>> m_queue;
    std::map<std::size_t, Outcome> m_results;
    std::size_t m_submitted = 0; // both counters belong to the calling thread
    std::size_t m_taken = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads; // last: started after, and joined before, everything above goes
};
