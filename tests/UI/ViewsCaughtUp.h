#pragma once

#include "DesignSystem/Kit/UpdateGate.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <algorithm>

/// Whether any view in a window has a coalesced refresh due.
inline bool anyRefreshDue()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *window) {
        const QList<pv::UpdateGate *> gates = window->findChildren<pv::UpdateGate *>();
        return std::any_of(gates.cbegin(), gates.cend(), [](const pv::UpdateGate *gate) { return gate->isPending(); });
    });
}

/// Waits until the views have caught up with every change handled so far: no refresh is due in any window,
/// and what the last refreshes posted or started (a layout's request, a row shown by a queued call, a timer
/// due now, a view deleted later) has been delivered. False when a refresh is still due after five
/// seconds.
inline bool viewsCaughtUp()
{
    const QDeadlineTimer deadline(5000);
    do {
        if (!QTest::qWaitFor([] { return !anyRefreshDue(); }, int(deadline.remainingTime())))
            return false;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (anyRefreshDue() && !deadline.hasExpired());
    return !anyRefreshDue();
}
