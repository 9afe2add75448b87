/*
 * Shows, places and fades the floating window that holds the HUD cards. After observe(), a change
 * reported by the centre leads to evaluate(), which calls present() or fadeOut() from the centre's
 * current state. Both can be called repeatedly, because the window's visibility and m_fadingOut
 * tell them whether there is anything to start. A fade-out is not reversed midway: finishFadeOut()
 * hides the window and evaluates again. From showing until hiding, a repeating timer calls
 * position().
 */
#include "UI/QuickActions/HUDWindowController.h"

#include "UI/QuickActions/FileManagerHUD.h"

#include "App/QuickActions/QuickActionCenter.h"
#include "DesignSystem/Kit/Animator.h"
#include "Platform/Desktop/X11Window.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace {

Q_LOGGING_CATEGORY(lcHud, "pellovane.quickactions.hud", QtInfoMsg)

constexpr int fadeInMs = 200;
constexpr int fadeOutMs = 250;

} // namespace

QRect HUDWindowController::placement(const QRect &available, const QSize &size)
{
    // For an area at (0, 0) of 1920 by 1040 and a window of 378 by 200, the corner is x = 1920 -
    // 378 - 8 = 1534 and y = 1040 - 200 - 8 = 832. QRect::right() is not used because it is one
    // less than x plus width.
    return QRect(QPoint(available.x() + available.width() - size.width() - inset,
                        available.y() + available.height() - size.height() - inset),
                 size);
}

HUDWindowController::HUDWindowController(QuickActionCenter &center, ThumbnailCache &thumbnails, QObject *parent)
    : QObject(parent), m_center(center), m_thumbnails(thumbnails)
{
    m_replace.setInterval(replaceMs);
    connect(&m_replace, &QTimer::timeout, this, &HUDWindowController::position);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_window)
            m_window->setWindowOpacity(value.toDouble());
    });
    // Both directions share one animation, so the flag tells which of them has ended.
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        if (m_fadingOut)
            finishFadeOut();
    });
}

void HUDWindowController::finishFadeOut()
{
    // Cleared before evaluate(), which may start a fade-in: with the flag still set, the end of
    // that fade-in would hide the window again.
    m_fadingOut = false;
    m_replace.stop();
    if (m_window)
        m_window->hide();
    qCDebug(lcHud) << "HUD hidden";
    // Emitted only after hide(), because QuickActionsRuntime::checkIdle() answers it by looking at
    // the window's visibility.
    Q_EMIT faded();
    // Something may have come to show while it faded: it fades in again now.
    evaluate();
}

HUDWindowController::~HUDWindowController()
{
    // The window has no parent to delete it. Its children, the HUD widget among them, go with it.
    delete m_window;
}

void HUDWindowController::observe()
{
    if (m_observing)
        return;
    m_observing = true;
    connect(&m_center, &QuickActionCenter::activityChanged, this, &HUDWindowController::evaluate);
    connect(&m_center, &QuickActionCenter::finishedPanelsChanged, this, &HUDWindowController::evaluate);
    connect(&m_center, &QuickActionCenter::hudChanged, this, &HUDWindowController::evaluate);
    // Work may have begun before the connections were made, so the present state is looked at
    // once.
    evaluate();
}

bool HUDWindowController::isShown() const
{
    return m_window && m_window->isVisible() && !m_fadingOut;
}

bool HUDWindowController::isWanted() const
{
    return m_center.activity() || !m_center.finishedPanels().isEmpty()
        || (m_center.hud() && m_center.hud()->phase == QuickActionHUDModel::Phase::failed);
}

void HUDWindowController::evaluate()
{
    if (isWanted())
        present();
    else
        fadeOut();
}

void HUDWindowController::makeWindow()
{
    auto *window = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                            | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    window->setObjectName(QStringLiteral("quickActionHUD"));
    window->setWindowTitle(QStringLiteral("Pellovane quick actions"));
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(window);
    column->setContentsMargins(padding, padding, padding, padding);
    // Holds the window to its layout's size hint, so it shrinks as well as grows when cards
    // change.
    column->setSizeConstraint(QLayout::SetFixedSize);
    m_hud = new FileManagerHUD(m_center, m_thumbnails, window);
    column->addWidget(m_hud);
    connect(m_hud, &FileManagerHUD::cardsChanged, this, [this] {
        if (isShown())
            position();
    });
    m_window = window;
}

void HUDWindowController::present()
{
    if (!m_window)
        makeWindow();
    if (m_window->isVisible()) {
        position();
        return; // shown already, or still fading out: the fade ends first, then it comes back
    }
    // Asked once per showing, and position() uses the stored answer until the next one. A mask
    // left from a showing without a compositor is removed here, or it would keep cutting the
    // window.
    m_composited = pv::x11::isCompositing();
    if (m_composited)
        m_window->clearMask();
    position();
    // Made transparent before show(), so the window does not flash at full opacity ahead of the
    // fade.
    m_window->setWindowOpacity(0);
    m_window->show();
    // windowHandle() is null until show() has created the native window, so this cannot move up.
    pv::x11::setSticky(m_window->windowHandle());
    position();
    qCDebug(lcHud) << "HUD shown";
    m_fade.stop();
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setDuration(fadeInMs);
    if (pv::Animator::isInstant())
        m_window->setWindowOpacity(1);
    else
        m_fade.start();
    m_replace.start();
}

void HUDWindowController::fadeOut()
{
    if (!m_window || !m_window->isVisible() || m_fadingOut)
        return;
    m_fadingOut = true;
    m_fade.stop();
    if (pv::Animator::isInstant()) {
        finishFadeOut();
        return;
    }
    // Starts from the present opacity, so a fade-in cut off at 0.5 goes down from 0.5 instead of
    // jumping to 1 first.
    m_fade.setStartValue(m_window->windowOpacity());
    m_fade.setEndValue(0.0);
    m_fade.setDuration(fadeOutMs);
    m_fade.start();
}

void HUDWindowController::position()
{
    if (!m_window)
        return;
    m_window->adjustSize();
    const QSize size = m_window->sizeHint().expandedTo(m_window->minimumSizeHint());
    // No screen contains the pointer when it lies in a gap between monitors; the primary screen is
    // used then.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        m_window->setGeometry(placement(screen->availableGeometry(), size));
    else
        m_window->resize(size);
    // Without a compositor the clear margins would show as black: the window is cut to its cards instead.
    if (!m_composited && m_hud)
        m_window->setMask(m_hud->cardRegion().translated(m_hud->pos()));
}
