#pragma once

#include "Model/ToolSearch.h"

#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <functional>

class AppModel;
class MenuBarPopover;
class Settings;
class ThumbnailCache;
class QWidget;

/// The tray icon and its popover. A click on the icon opens the popover at the icon (at the pointer when the
/// tray does not say where the icon is) or closes it; Esc or another window becoming active closes it too,
/// unless files are being dragged over it. The icon takes no drops itself: files go onto the popover's drop
/// area. Whether the icon shows follows the "MenuBarIconVisible" setting (missing or not a yes/no: shown);
/// it is drawn light or dark to match the appearance. Without a tray on the desktop nothing shows.
/// GUI thread; the model, the settings and the cache must outlive it.
class MenuBarController final : public QObject {
    Q_OBJECT

public:
    static QString visibleKey() { return QStringLiteral("MenuBarIconVisible"); }

    struct Services {
        ThumbnailCache *thumbnails = nullptr;
        ToolSearch::MostUsedTools mostUsed;
        std::function<void()> openSettings;
    };

    MenuBarController(AppModel &model, Settings &settings, Services services, QObject *parent = nullptr);
    ~MenuBarController() override;

    /// Makes the icon unless it exists, then shows or hides it from the setting. A second call makes nothing.
    void install();
    /// Whether the icon is installed, wanted by the setting and the desktop has a tray to show it in.
    bool isIconShown() const;
    QSystemTrayIcon *icon() const { return m_icon; }

    /// Opens the popover, or closes it while it shows.
    void togglePopover();
    /// The popover's window, once opened.
    QWidget *popoverWindow() const { return m_window; }
    MenuBarPopover *popover() const { return m_popover; }

Q_SIGNALS:
    /// Whether the icon shows may have changed.
    void iconShownChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyVisibility();
    void applyIcon();
    void makePopover();
    void placePopover();

    AppModel &m_model;
    Settings &m_settings;
    Services m_services;
    QSystemTrayIcon *m_icon = nullptr;
    QPointer<QWidget> m_window;
    MenuBarPopover *m_popover = nullptr;
};
