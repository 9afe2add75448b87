#pragma once

#include "Platform/Core/Error.h"
#include "Platform/Core/Logging.h"

#include <QException>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <exception>
#include <type_traits>

namespace WhenResultDetail {

/// The exception a finished future holds, or null. A future that was cancelled without one holds none.
template <class T>
std::exception_ptr failureOf(QFutureWatcher<T> &watcher)
{
    try {
        watcher.waitForFinished(); // finished already: rethrows what the work threw, if anything
    } catch (const QUnhandledException &wrapped) {
        return wrapped.exception() ? wrapped.exception() : std::current_exception();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

} // namespace WhenResultDetail

/// Runs `done(result)` on `context`'s thread once `future` finishes with a result. When the work threw, the
/// failure is logged with everything known of it and `failed(error)` runs instead (when given), so the caller
/// can show that it failed rather than wait for ever. Nothing runs when the future was cancelled or gave no
/// result, or when `context` went away first. The watcher is a child of `context`, so nothing is delivered
/// to a view that is gone. (A continuation with a context object, `QFuture::then(context, …)`, crashed on
/// this Qt when the view cancelled the future while it was being destroyed.)
template <class T, class Done, class Failed = std::nullptr_t>
void whenResult(const QFuture<T> &future, QObject *context, Done done, Failed failed = nullptr)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, context, done = std::move(done), failed = std::move(failed)]() mutable {
                         watcher->deleteLater();
                         if (const std::exception_ptr error = WhenResultDetail::failureOf(*watcher)) {
                             qCWarning(lcViews).noquote() << "Background work of" << context->metaObject()->className()
                                                          << "failed:" << Error::describe(error);
                             if constexpr (!std::is_same_v<Failed, std::nullptr_t>)
                                 failed(error);
                             return;
                         }
                         if (watcher->isCanceled() || watcher->future().resultCount() == 0)
                             return;
                         done(watcher->result());
                     });
    watcher->setFuture(future);
}
