#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AppModel;
class AppServices;
class FileManagerHandoff;
class FileManagerRequestInbox;
class HUDWindowController;
class MenuBarController;
class Settings;
namespace pv {
class Desktop;
}

/// What lets Pellovane work without its main window, for the whole run: the progress HUD, the tray icon and
/// the file-manager requests. At launch it installs the HUD and the tray before it reads the first request;
/// it reads the inbox again whenever the application becomes active and after every wake-up. A process
/// whose window stays hidden and that has no tray icon to be found by says `idleInBackground` once its
/// quick actions are done and the HUD has faded. GUI thread; the model, settings, services and desktop must
/// outlive it.
class QuickActionsRuntime final : public QObject {
    Q_OBJECT

public:
    struct Setup {
        /// Where `pellovane --request` leaves requests.
        QString inboxFolder;
        /// Brings the main window forward (after a request opened the subtitle editor).
        std::function<void()> activateMainWindow;
        /// Opens the settings window (the popover's settings button).
        std::function<void()> openSettings;
        /// Whether every window of the application but the HUD is hidden.
        std::function<bool()> windowsHidden;
    };

    /// What the requests read at launch did.
    struct Launch {
        /// Some request started a quick action in the background.
        bool ranInBackground = false;
        /// Some request opened the subtitle editor in the main window.
        bool openedEditor = false;
    };

    QuickActionsRuntime(AppModel &model, Settings &settings, AppServices &services, pv::Desktop &desktop, Setup setup,
                        QObject *parent = nullptr);
    ~QuickActionsRuntime() override;

    /// Makes the HUD and the tray icon, then handles every waiting request and those the wake-ups in
    /// `requestIDs` name (this process was started for them).
    Launch launch(const QStringList &requestIDs);
    /// A later start left request `id` in the inbox: it is handled, then the rest of the inbox.
    void wake(const QString &id);
    /// Handles every waiting request.
    void drain();

    MenuBarController *menuBar() const { return m_menuBar; }
    HUDWindowController *hud() const;

Q_SIGNALS:
    /// Nothing runs or shows, the window is hidden and no tray icon shows: the process has nothing left to do.
    void idleInBackground();

private:
    void checkIdle();

    AppModel &m_model;
    Setup m_setup;
    std::unique_ptr<FileManagerRequestInbox> m_inbox;
    std::unique_ptr<FileManagerHandoff> m_handoff;
    MenuBarController *m_menuBar;
};
