#pragma once

#include "Platform/Core/CancelToken.h"
#include "Platform/Core/GuiDelivery.h"
#include "Platform/Core/WorkQueue.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QString>
#include <QThreadPool>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

/// The background loads of one in-memory cache. Each load waits in a queue over the pool it is given (as many
/// run at once as the pool has threads) with a CancelToken of its own, which the work passes to the reads it
/// makes; its result comes back on the GUI thread, where `store` keeps it before the returned futures finish.
///
/// Requests for one key share one load while it is under way: a later request for that key gets its own
/// future, finished with the same result, and no second decode starts. A load's token fires when every
/// request sharing it has cancelled the future it got (the requests were dropped: a view went away, a row
/// scrolled out), on `cancelAll`, and when this object goes away. A load whose work has not started when
/// its token fires never runs its work. A load that stops with Cancelled stores nothing and its futures
/// finish cancelled; one that fails unexpectedly is logged and gives nothing.
///
/// GUI thread only (construction, `start`, `cancelAll`, destruction); the work runs on a pool thread. The
/// destructor cancels every load and returns at once: queued loads never start their work, and the ones
/// running end on their own and store nothing, so the work must hold what it reads by value. The pool must
/// outlive the loads.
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
    /// Runs `body` unless `token` fired; whether the load counts as cancelled.
    static bool runLoad(const CancelToken &token, const std::function<void()> &body);

    /// Receives the results on the GUI thread; parent of the watchers. Goes first, so nothing is delivered to a
    /// half-destroyed object.
    std::unique_ptr<QObject> m_context;
    std::map<quint64, Shared> m_loads; // every load not yet finished
    QHash<QString, quint64> m_joinable; // key → the load a new request joins
    quint64 m_nextId = 1;
    WorkQueue m_queue;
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
    m_queue.post([this, context = QPointer<QObject>(m_context.get()), id = launch->id, token = launch->token,
                  work = std::move(work), store = std::move(store)] {
        auto result = std::make_shared<Result>();
        const bool cancelled = runLoad(token, [&] { *result = work(token); });
        // The context lives exactly as long as this object.
        deliverIfAlive(context, [this, id, result, store, cancelled](QObject &) {
            if (*result)
                store(**result);
            const std::any outcome(*result);
            finish(id, cancelled ? nullptr : &outcome);
        });
    });
    return future;
}
