#pragma once

#include "UI/Settings/SettingsEnvironment.h"

#include <QWidget>

#include <functional>

class QPushButton;
class Settings;

namespace pv {
class Label;
class Switch;
}

/// The Files & Tray tab: the file manager's quick-action entries, the tray icon and the start at login.
///
/// The Files section shows the entries' real state, read when the tab shows, after its button and whenever
/// the application becomes active: on, it offers "Remove"; off, "Install" (disabled without a supported file
/// manager). "Show the tray icon" writes "MenuBarIconVisible", and says when the desktop shows no tray icons.
/// "Launch Pellovane at login" shows whether the login start is really there when the tab shows, and after a
/// change the state the change left ("LaunchAtLogin" follows it): a change that could not be made flips the
/// toggle back. GUI thread; `settings` must outlive the tab.
class FilesTraySettingsTab final : public QWidget {
    Q_OBJECT

public:
    static QString trayKey() { return QStringLiteral("MenuBarIconVisible"); }
    static QString loginKey() { return QStringLiteral("LaunchAtLogin"); }

    FilesTraySettingsTab(Settings &settings, FileManagerActions fileManager, pv::LoginItem loginItem,
                         std::function<bool()> trayAvailable, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildFiles(class SettingsForm *form);
    void buildTray(class SettingsForm *form);
    void refreshFiles();
    void refreshTray();
    void refreshLogin();
    void changeLogin(bool on);

    Settings &m_settings;
    FileManagerActions m_fileManager;
    pv::LoginItem m_loginItem;
    std::function<bool()> m_trayAvailable;

    QWidget *m_filesOn = nullptr;
    QWidget *m_filesOff = nullptr;
    QPushButton *m_install = nullptr;
    QPushButton *m_remove = nullptr;
    pv::Switch *m_tray = nullptr;
    pv::Label *m_noTray = nullptr;
    pv::Switch *m_login = nullptr;
};
