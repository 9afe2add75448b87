#pragma once

#include "Platform/Core/CancelToken.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

/// The background loads of one in-memory cache. Each load runs on the pool it is given with a CancelToken of
/// its own, which the work passes to the reads it makes; its result comes back on the GUI thread, where
/// `store` keeps it before the returned future finishes. A load's token fires when the caller cancels the
/// future it got (the request was dropped), on `cancelAll`, and when this object goes away. A load that
/// stops with Cancelled stores nothing and its future finishes cancelled; one that fails unexpectedly is
/// logged and gives nothing.
///
/// GUI thread only (construction, `start`, `cancelAll`, destruction); the work runs on a pool thread. The
/// destructor cancels every load and waits for those already running; queued ones never start their work.
/// The pool must outlive this object.
class CacheLoads {
public:
    template <typename T>
    using Work = std::function<std::optional<T>(const CancelToken &cancel)>;
    template <typename T>
    using Store = std::function<void(const T &value)>;

    explicit CacheLoads(QThreadPool &pool);
    ~CacheLoads();
    CacheLoads(const CacheLoads &) = delete;
    CacheLoads &operator=(const CacheLoads &) = delete;

    /// Queues `work` on the pool; `store` sees its value (when there is one) on the GUI thread.
    template <typename T>
    QFuture<std::optional<T>> start(Work<T> work, Store<T> store);

    /// Fires the token of every load started so far and not yet finished.
    void cancelAll();

private:
    struct State;

    /// Registers a load whose future is `future`: its token, also fired when `future` is cancelled.
    CancelToken begin(quint64 &id, const QFuture<void> &future);
    /// Runs `body` on the pool thread for load `id`, then hands `deliver(cancelled)` to the GUI thread.
    /// Nothing runs when the loads were closed before the load started.
    static void runLoad(const std::shared_ptr<State> &state, quint64 id, const CancelToken &token,
                        const std::function<void()> &body, std::function<void(bool cancelled)> deliver);

    QThreadPool &m_pool;
    std::unique_ptr<QObject> m_context; // receives the results on the GUI thread; parent of the watchers
    std::shared_ptr<State> m_state;
};

template <typename T>
QFuture<std::optional<T>> CacheLoads::start(Work<T> work, Store<T> store)
{
    using Result = std::optional<T>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    quint64 id = 0;
    const CancelToken token = begin(id, QFuture<void>(future));
    m_pool.start([state = m_state, id, token, promise, work = std::move(work), store = std::move(store)] {
        auto result = std::make_shared<Result>();
        runLoad(state, id, token, [&] { *result = work(token); }, [promise, result, store](bool cancelled) {
            if (*result)
                store(**result);
            if (cancelled)
                promise->future().cancel();
            else
                promise->addResult(*result);
            promise->finish();
        });
    });
    return future;
}
