#pragma once

#include <QObject>

#include <functional>

class AppModel;
class Updater;
class QAction;
class QKeySequence;
class QMainWindow;
class QMenu;

/// The main window's menu bar: File (Add Files…, Settings…, Quit), View (the sidebar toggle, Search Tools…, Home and one
/// "Go to" item per tool category) and Help (Check for Updates…). Every item only calls the application model
/// or its updater, or opens the settings; titles and enabled states follow the model's notifications. "Check
/// for Updates…" is enabled only while the updater can start a check. The shortcuts are window-wide
/// (the actions are added to the window too), so they work while a desktop shows the menus elsewhere or hides
/// the bar. GUI thread; a child of `window`; `model` must outlive it.
class PellovaneCommands final : public QObject {
    Q_OBJECT

public:
    /// `showSettings` opens the settings window ("Settings…" does nothing without it).
    PellovaneCommands(AppModel &model, QMainWindow &window, std::function<void()> showSettings = {});

private:
    QAction *addAction(QMainWindow &window, QMenu *menu, const QString &title, const QKeySequence &shortcut);
    void refreshSidebarTitle();
    void refreshHome();
    void refreshUpdateCheck();

    AppModel &m_model;
    Updater *m_updater;
    std::function<void()> m_showSettings;
    QAction *m_sidebar = nullptr;
    QAction *m_home = nullptr;
    QAction *m_checkForUpdates = nullptr;
};
