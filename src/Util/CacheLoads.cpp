#include "Util/CacheLoads.h"

#include "Platform/Core/Logging.h"

#include <QFutureWatcher>

CacheLoads::CacheLoads(QThreadPool &pool)
    : m_context(std::make_unique<QObject>()), m_queue(pool, WorkQueue::kPoolWide)
{
}

CacheLoads::~CacheLoads()
{
    // Queued loads never start; running ones see their token fire and find nobody to hand their result to.
    m_queue.close();
    for (const auto &[id, load] : m_loads)
        load.token.cancel();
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
    for (const auto &[id, load] : m_loads)
        load.token.cancel();
}

std::optional<CacheLoads::Launch> CacheLoads::join(const QString &key, const QFuture<void> &future, Waiter waiter)
{
    std::optional<Launch> launch;
    quint64 id = m_joinable.value(key, 0);
    if (id == 0) {
        id = m_nextId++;
        const CancelToken token;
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

bool CacheLoads::runLoad(const CancelToken &token, const std::function<void()> &body)
{
    if (token.isCancelled())
        return true;
    try {
        body();
    } catch (const Cancelled &) {
        return true;
    } catch (const std::exception &error) {
        // The work catches the failures it expects; anything else is a fault worth a trace.
        qCWarning(lcCache) << "A background load failed unexpectedly:" << error.what();
    } catch (...) {
        qCWarning(lcCache) << "A background load failed with an unknown error";
    }
    return false;
}
