#pragma once

// What the window benches share: a desktop that opens nothing, files dropped on the window, and each frame's
// paint timed as the repaint an event asked for, run at once. Header-only; GUI thread.

#include "Platform/Desktop/Desktop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace WindowBench {

/// The benches open and reveal nothing.
class NoDesktop final : public pv::Desktop {
public:
    void open(const QUrl &) override {}
    void reveal(const QList<QUrl> &) override {}
};

/// Lets queued work and pending repaints run.
inline void settle()
{
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

/// `urls` dragged onto the middle of `window` and dropped there.
inline void drop(QWidget &window, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint middle = window.rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent dropped(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &dropped);
}

/// The benches send input and run repaints themselves, outside the event loop. Each such step is told to the
/// program as the start of a pass of the loop, as the loop itself would tell it: the program paces its
/// repaints by the passes.
inline void beginPass()
{
    if (auto *dispatcher = QAbstractEventDispatcher::instance())
        Q_EMIT dispatcher->awake();
}

/// Runs the repaint the last event asked for and returns how long it took, in ms.
inline double frame(QWidget &window)
{
    beginPass();
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::sendPostedEvents(window.windowHandle(), QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
    return clock.nsecsElapsed() / 1e6;
}

/// A drag of `steps` pointer moves on `widget` from `from` to `to`; returns each frame's paint time in ms.
inline QList<double> timedDrag(QWidget &window, QWidget *widget, QPointF from, QPointF to, int steps = 60)
{
    QList<double> frames;
    settle();
    QTest::mousePress(widget, Qt::LeftButton, {}, from.toPoint());
    for (int step = 1; step <= steps; ++step) {
        const QPointF at = from + (to - from) * step / steps;
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        beginPass();
        QCoreApplication::sendEvent(widget, &move);
        frames << frame(window);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, widget->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
    settle();
    return frames;
}

/// Prints "name|frames|median ms|worst ms|" for the run scripts.
inline void report(const char *name, QList<double> frames)
{
    if (frames.isEmpty()) {
        std::printf("%s|0|-|-|\n", name);
        return;
    }
    std::sort(frames.begin(), frames.end());
    std::printf("%s|%lld|%.2f|%.2f|\n", name, static_cast<long long>(frames.size()), frames.at(frames.size() / 2),
                frames.last());
    std::fflush(stdout);
}

} // namespace WindowBench
