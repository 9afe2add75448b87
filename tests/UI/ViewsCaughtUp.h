#pragma once

#include "App/Background/BackgroundWork.h"
#include "DesignSystem/Kit/UpdateGate.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QEvent>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <iterator>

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

/// Whether no lane of the application's background work has a task running or queued.
inline bool backgroundIdle()
{
    return std::all_of(BackgroundWork::kLanes.cbegin(), BackgroundWork::kLanes.cend(),
                       [](BackgroundWork::Lane lane) { return BackgroundWork::lane(lane).activeThreadCount() == 0; });
}

/// What a capture waiting for its pictures still waits for: the lanes with work left, and the views with a
/// refresh due.
inline QString picturesPending()
{
    QStringList pending;
    for (const BackgroundWork::Lane lane : BackgroundWork::kLanes) {
        if (const int busy = BackgroundWork::lane(lane).activeThreadCount(); busy > 0) {
            QString name;
            switch (lane) {
            case BackgroundWork::Lane::light:
                name = QStringLiteral("light");
                break;
            case BackgroundWork::Lane::heavy:
                name = QStringLiteral("heavy");
                break;
            case BackgroundWork::Lane::io:
                name = QStringLiteral("io");
                break;
            case BackgroundWork::Lane::language:
                name = QStringLiteral("language");
                break;
            case BackgroundWork::Lane::lengthy:
                name = QStringLiteral("lengthy");
                break;
            }
            pending.append(QStringLiteral("the %1 lane with %2 busy").arg(name).arg(busy));
        }
    }
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        for (const pv::UpdateGate *gate : window->findChildren<pv::UpdateGate *>()) {
            if (!gate->isPending())
                continue;
            const QObject *view = gate->parent();
            QString name = QStringLiteral("a view");
            if (view)
                name = view->objectName().isEmpty() ? QString::fromLatin1(view->metaObject()->className())
                                                    : view->objectName();
            pending.append(QStringLiteral("a refresh of %1").arg(name));
        }
    }
    return pending.isEmpty() ? QStringLiteral("nothing any more") : pending.join(QStringLiteral(", "));
}

/// Waits until the pictures a view asked for off the GUI thread (the window's wash, thumbnails, frames, pages)
/// are in: no background lane has work left and the views have taken in what it delivered, with nothing new
/// started by it. For captures meant to show what a person would see once the window is still. Gives up after
/// twenty seconds, as a loaded machine may take that long: the capture is then taken as it stands, since a
/// picture late to a gallery page is no fault of the screen, and a warning says what was still pending.
inline void waitForPictures()
{
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (!QTest::qWaitFor([] { return backgroundIdle(); }, int(deadline.remainingTime())) || !viewsCaughtUp())
            break;
        if (backgroundIdle())
            return;
    }
    qWarning().noquote() << "A gallery capture stopped waiting for its pictures; still pending:" << picturesPending();
}
