#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <utility>

/// Hands a result from background work to its owner: `apply(owner)` runs later on the GUI thread, if `owner`
/// still lives then, and not at all otherwise. Any thread.
///
/// The call is queued on the application object, which outlives every owner, and the owner is checked on the GUI
/// thread, where it dies: a worker never touches an owner that may be going away at that moment.
template <class Owner, class Apply>
void deliverIfAlive(const QPointer<Owner> &owner, Apply &&apply)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(
        application,
        [owner, apply = std::forward<Apply>(apply)]() mutable {
            if (Owner *alive = owner.data())
                apply(*alive);
        },
        Qt::QueuedConnection);
}
