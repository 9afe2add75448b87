#pragma once

#include "Platform/Core/CancelToken.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QThreadPool>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

/// The background loads of one in-memory cache. Each load runs on the pool it is given with a CancelToken of
/// its own, which the work passes to the reads it makes; its result comes back on the GUI thread, where
/// `store` keeps it before the returned futures finish.
///
/// Requests for one key share one load while it is under way: a later request for that key gets its own
/// future, finished with the same result, and no second decode starts. A load's token fires when every
/// request sharing it has cancelled the future it got (the requests were dropped: a view went away, a row
/// scrolled out), on `cancelAll`, and when this object goes away. A load whose work has not started when
/// its token fires never runs its work. A load that stops with Cancelled stores nothing and its futures
/// finish cancelled; one that fails unexpectedly is logged and gives nothing.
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

    /// Queues `work` on the pool, or joins the load of `key` already under way (whose `work` and `store`
    /// then serve this request too). `store` sees the value (when there is one) on the GUI thread.
    template <typename T>
    QFuture<std::optional<T>> start(const QString &key, Work<T> work, Store<T> store);

    /// Fires the token of every load started so far and not yet finished.
    void cancelAll();

private:
    struct State;
    /// Hands one request its outcome: a pointer to the std::optional<T> result, or null when cancelled.
    using Waiter = std::function<void(const std::any *result)>;
    struct Shared {
        QString key;
        CancelToken token;
        std::vector<Waiter> waiters;
        int live = 0; ///< requests that have not cancelled their future
    };
    struct Launch {
        quint64 id;
        CancelToken token;
    };

    /// Adds a request whose future is `future` to the load of `key`; a new load's id and token when there
    /// was none to join (the caller then queues the work).
    std::optional<Launch> join(const QString &key, const QFuture<void> &future, Waiter waiter);
    /// One request for load `id` cancelled its future: the load is cancelled when it was the last.
    void leave(quint64 id);
    /// Load `id` is over: every request gets `result` (null when cancelled).
    void finish(quint64 id, const std::any *result);
    /// Runs `body` on the pool thread for load `id`, then hands `deliver(cancelled)` to the GUI thread.
    /// Nothing runs when the loads were closed before the load started.
    static void runLoad(const std::shared_ptr<State> &state, quint64 id, const CancelToken &token,
                        const std::function<void()> &body, std::function<void(bool cancelled)> deliver);

    QThreadPool &m_pool;
    std::unique_ptr<QObject> m_context; // receives the results on the GUI thread; parent of the watchers
    std::shared_ptr<State> m_state;
    std::map<quint64, Shared> m_loads; // GUI thread: every load not yet finished
    QHash<QString, quint64> m_joinable; // GUI thread: key → the load a new request joins
};

template <typename T>
QFuture<std::optional<T>> CacheLoads::start(const QString &key, Work<T> work, Store<T> store)
{
    using Result = std::optional<T>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    Waiter waiter = [promise](const std::any *result) {
        if (result)
            promise->addResult(std::any_cast<const Result &>(*result));
        else
            promise->future().cancel();
        promise->finish();
    };
    const std::optional<Launch> launch = join(key, QFuture<void>(future), std::move(waiter));
    if (!launch)
        return future;
    m_pool.start([this, state = m_state, id = launch->id, token = launch->token, work = std::move(work),
                  store = std::move(store)] {
        auto result = std::make_shared<Result>();
        // `deliver` runs on m_context, which lives exactly as long as this object.
        runLoad(state, id, token, [&] { *result = work(token); }, [this, id, result, store](bool cancelled) {
            if (*result)
                store(**result);
            const std::any outcome(*result);
            finish(id, cancelled ? nullptr : &outcome);
        });
    });
    return future;
}
