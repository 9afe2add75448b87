#pragma once

#include "DesignSystem/Kit/UpdateGate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>

/// Lets the views catch up with every change handled so far: passes over the posted events and deferred
/// deletes go on until a coalesced refresh (which waits on a short timer) is no longer due, then `rounds`
/// more, for what the last refreshes posted in turn (a new page is shown by a queued call). A view that still
/// has a refresh due after five seconds is left to the test's own checks.
inline void settleViews(int rounds = 3)
{
    const QDeadlineTimer deadline(5000);
    int quietPasses = 0;
    while (quietPasses < rounds && !deadline.hasExpired()) {
        if (pv::UpdateGate::pendingCount() > 0)
            QThread::msleep(1);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        quietPasses = pv::UpdateGate::pendingCount() > 0 ? 0 : quietPasses + 1;
    }
}
