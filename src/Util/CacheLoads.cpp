#include "Util/CacheLoads.h"

#include "Platform/Core/Logging.h"

#include <QFutureWatcher>

#include <condition_variable>
#include <map>
#include <mutex>

struct CacheLoads::State {
    std::mutex mutex;
    std::condition_variable idle;
    std::map<quint64, CancelToken> tokens; ///< loads not yet finished
    quint64 nextId = 1;
    int running = 0;      ///< loads whose work has started and not yet been handed back
    bool closed = false;  ///< the owner is going away: no new work, no more hand-backs
    QObject *context = nullptr;
};

CacheLoads::CacheLoads(QThreadPool &pool)
    : m_pool(pool), m_context(std::make_unique<QObject>()), m_state(std::make_shared<State>())
{
    m_state->context = m_context.get();
}

CacheLoads::~CacheLoads()
{
    {
        std::unique_lock lock(m_state->mutex);
        m_state->closed = true;
        for (const auto &[id, token] : m_state->tokens)
            token.cancel();
        m_state->idle.wait(lock, [this] { return m_state->running == 0; });
    }
    // Results already posted to m_context are dropped with it, and so are the watchers; the requests'
    // promises then go with their loads and their futures finish cancelled.
    m_context.reset();
    m_joinable.clear();
    m_loads.clear();
}

void CacheLoads::cancelAll()
{
    // A request made after this starts afresh instead of joining a load that is stopping.
    m_joinable.clear();
    const std::lock_guard lock(m_state->mutex);
    for (const auto &[id, token] : m_state->tokens)
        token.cancel();
}

std::optional<CacheLoads::Launch> CacheLoads::join(const QString &key, const QFuture<void> &future, Waiter waiter)
{
    std::optional<Launch> launch;
    quint64 id = m_joinable.value(key, 0);
    if (id == 0) {
        CancelToken token;
        {
            const std::lock_guard lock(m_state->mutex);
            id = m_state->nextId++;
            m_state->tokens.emplace(id, token);
        }
        m_loads.emplace(id, Shared{key, token, {}, 0});
        m_joinable.insert(key, id);
        launch = Launch{id, token};
    }
    Shared &load = m_loads.at(id);
    load.waiters.push_back(std::move(waiter));
    ++load.live;

    // The caller cancelling its future is how a request is dropped.
    auto *watcher = new QFutureWatcher<void>(m_context.get());
    QObject::connect(watcher, &QFutureWatcherBase::canceled, watcher, [this, id] { leave(id); });
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, &QObject::deleteLater);
    watcher->setFuture(future);
    return launch;
}

void CacheLoads::leave(quint64 id)
{
    const auto found = m_loads.find(id);
    if (found == m_loads.end())
        return; // already finished: this future was cancelled by the outcome itself
    Shared &load = found->second;
    if (--load.live > 0)
        return;
    // Nobody waits for it any more: stop it, and let the next request for its key start afresh.
    load.token.cancel();
    if (m_joinable.value(load.key) == id)
        m_joinable.remove(load.key);
}

void CacheLoads::finish(quint64 id, const std::any *result)
{
    const auto found = m_loads.find(id);
    if (found == m_loads.end())
        return;
    const Shared load = std::move(found->second);
    m_loads.erase(found);
    if (m_joinable.value(load.key) == id)
        m_joinable.remove(load.key);
    for (const Waiter &waiter : load.waiters)
        waiter(result);
}

void CacheLoads::runLoad(const std::shared_ptr<State> &state, quint64 id, const CancelToken &token,
                         const std::function<void()> &body, std::function<void(bool cancelled)> deliver)
{
    {
        const std::lock_guard lock(state->mutex);
        if (state->closed) {
            state->tokens.erase(id);
            return;
        }
        ++state->running;
    }
    bool cancelled = token.isCancelled();
    if (!cancelled) {
        try {
            body();
        } catch (const Cancelled &) {
            cancelled = true;
        } catch (const std::exception &error) {
            // The work catches the failures it expects; anything else is a fault worth a trace.
            qCWarning(lcCache) << "A background load failed unexpectedly:" << error.what();
        }
    }
    const std::lock_guard lock(state->mutex);
    state->tokens.erase(id);
    if (!state->closed) {
        QMetaObject::invokeMethod(
            state->context, [deliver = std::move(deliver), cancelled] { deliver(cancelled); }, Qt::QueuedConnection);
    }
    --state->running;
    state->idle.notify_all();
}
