#pragma once

// What the window benches share: a desktop that opens nothing, files dropped on the window, and each frame
// timed as the GUI thread's work from an input until the window has painted what it asked for, with the
// real event loop delivering the repaint. Header-only; GUI thread.

#include "GuiThreadWatch.h"
#include "Platform/Desktop/Desktop.h"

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

/// Lets queued work and pending repaints run: the event loop for a tenth of a second.
inline void settle() { GuiThreadWatch::runFor(100); }

/// Notes a repaint of the window: the update request its widgets posted (to the widget or to its window)
/// being delivered by the event loop.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget &window)
    {
        window.installEventFilter(this);
        if (QWindow *handle = window.windowHandle())
            handle->installEventFilter(this);
    }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            m_painted = true;
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};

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

/// Runs the event loop until the window has repainted, or for one frame (16 ms) when nothing asked for a
/// repaint, and returns the GUI thread's CPU time since `sinceCpuMs` (by default: since the call), in ms: the
/// work one frame of an interaction costs, whatever the input, the timers it started and the paint did.
inline double frame(QWidget &window, double sinceCpuMs = GuiThreadWatch::threadCpuMs())
{
    PaintWatch watch(window);
    GuiThreadWatch::runUntil([&] { return watch.painted(); }, 16);
    return GuiThreadWatch::threadCpuMs() - sinceCpuMs;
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
        const double before = GuiThreadWatch::threadCpuMs();
        QCoreApplication::sendEvent(widget, &move);
        frames << frame(window, before);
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
