#pragma once

#include "App/QuickActions/QuickActionHud.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QVariantAnimation>

class FileManagerHUD;
class QuickActionCenter;
class ThumbnailCache;
class QWidget;

/// The one floating HUD window: frameless, above other windows, on every workspace, never activated and
/// never taking the keyboard focus. It is made the first time something is to be shown; it shows (fading in
/// over 0.2 s) while the centre has a running request, a finished card or a failure, and fades out over
/// 0.25 s once nothing is left. While shown it is re-fitted to its cards and placed 8 points in from the
/// bottom-right corner of the screen under the pointer every 100 ms; hidden, it runs no timer.
/// GUI thread; the centre and the cache must outlive it.
class HUDWindowController final : public QObject, public QuickActionHud {
    Q_OBJECT

public:
    static constexpr int inset = 8;
    static constexpr int padding = 24;
    static constexpr int replaceMs = 100;

    /// Where a window of `size` goes on a screen whose free area is `available`: its bottom-right corner
    /// `inset` in from the area's.
    static QRect placement(const QRect &available, const QSize &size);

    HUDWindowController(QuickActionCenter &center, ThumbnailCache &thumbnails, QObject *parent = nullptr);
    ~HUDWindowController() override;

    void observe() override;

    /// The window, once made.
    QWidget *window() const { return m_window; }
    /// Whether the window is shown and not fading out.
    bool isShown() const;

Q_SIGNALS:
    /// The window finished fading out and is hidden.
    void faded();

private:
    void evaluate();
    bool isWanted() const;
    void present();
    void fadeOut();
    void finishFadeOut();
    void position();
    void makeWindow();

    QuickActionCenter &m_center;
    ThumbnailCache &m_thumbnails;
    QPointer<QWidget> m_window;
    FileManagerHUD *m_hud = nullptr;
    QTimer m_replace;
    QVariantAnimation m_fade;
    bool m_fadingOut = false;
    bool m_composited = false;
    bool m_observing = false;
};
