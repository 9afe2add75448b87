#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

/// Runs `done(result)` on `context`'s thread once `future` finishes with a result; nothing when it was
/// cancelled, gave no result, or `context` went away first. The watcher is a child of `context`, so nothing
/// is delivered to a view that is gone. (A continuation with a context object, `QFuture::then(context, …)`,
/// crashed on this Qt when the view cancelled the future while it was being destroyed.)
template <class T, class Done>
void whenResult(const QFuture<T> &future, QObject *context, Done done)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)]() mutable {
        watcher->deleteLater();
        if (watcher->isCanceled() || watcher->future().resultCount() == 0)
            return;
        done(watcher->result());
    });
    watcher->setFuture(future);
}
