/*
 * Restores a window's saved geometry, holds the window within its screen's available area, and
 * saves the geometry again on hide. An event filter drives this: a Show event hooks up the native
 * window's screen changes and clamps, and a Hide event saves. Loading the saved value is left to
 * the caller, through restore(). What is stored is the geometry without decorations, whereas
 * clamping works on the frame with them.
 */
#include "UI/Shell/WindowFrameKeeper.h"

#include "App/WindowFrameSanitizer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <QWindow>

namespace {

bool canPlaceWindows()
{
    // Matched by prefix, since Qt also has Wayland platform names such as "wayland-egl".
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

WindowFrameKeeper::WindowFrameKeeper(QWidget *window, QSettings &settings, const QString &key)
    : QObject(window), m_window(window), m_settings(settings), m_key(key)
{
    m_window->setMinimumSize(minimumSize);
    m_window->installEventFilter(this);
}

QRect WindowFrameKeeper::clampedFrame(const QRect &frame, const QRect &available)
{
    // Shrinks before moving. With an area of 1920 x 1040 at the origin, a 2000 x 900 frame at x
    // 100 becomes 1920 wide, then moves left until its right edge fits, ending at x 0.
    QRect result(frame.topLeft(), frame.size().boundedTo(available.size()));
    // The far edge first, then the near one, so the title bar stays reachable when the two disagree.
    if (result.right() > available.right())
        result.moveRight(available.right());
    if (result.left() < available.left())
        result.moveLeft(available.left());
    if (result.bottom() > available.bottom())
        result.moveBottom(available.bottom());
    if (result.top() < available.top())
        result.moveTop(available.top());
    return result;
}

void WindowFrameKeeper::restore()
{
    const std::optional<QRect> frame = WindowFrameSanitizer::decode(m_settings.value(m_key).toString());
    if (!frame || frame->isEmpty())
        return;
    if (canPlaceWindows())
        m_window->setGeometry(*frame);
    else
        m_window->resize(frame->size());
}

void WindowFrameKeeper::save()
{
    const QScreen *screen = m_window->screen();
    m_settings.setValue(m_key, WindowFrameSanitizer::encode(m_window->geometry(), screen ? screen->geometry() : QRect()));
}

void WindowFrameKeeper::clamp()
{
    const QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The decorations the window manager adds (none before the window is first mapped).
    const QSize decorations = m_window->frameGeometry().size() - m_window->geometry().size();
    // On a screen too small for it the minimum wins, so the maximum never falls below minimumSize.
    m_window->setMaximumSize((available.size() - decorations).expandedTo(minimumSize));

    const QRect frame = m_window->frameGeometry();
    const QRect target = clampedFrame(frame, available);
    if (target == frame)
        return;
    // resize() takes a size without decorations, so they come off the target frame first.
    const QSize size = (target.size() - decorations).expandedTo(minimumSize);
    if (canPlaceWindows()) {
        m_window->resize(size);
        m_window->move(target.topLeft()); // move() places the frame, decorations included
    } else {
        m_window->resize(size);
    }
}

void WindowFrameKeeper::watchScreen()
{
    QWindow *handle = m_window->windowHandle();
    // The stored connection keeps repeated shows from connecting twice.
    if (!handle || m_screenWatch)
        return;
    m_screenWatch = connect(handle, &QWindow::screenChanged, this, [this] { clamp(); });
}

bool WindowFrameKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Show) {
            watchScreen();
            clamp();
        } else if (event->type() == QEvent::Hide) {
            save();
        }
    }
    return false;
}
