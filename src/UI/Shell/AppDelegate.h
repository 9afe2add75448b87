#pragma once

#include "App/AppModel.h"
#include "UI/Settings/SettingsTab.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class AppServices;
class MediaBackendWarmup;
class MainWindow;
class QuickActionsRuntime;
class Settings;
class SettingsWindow;
class SingleInstance;
class UpdatePrompter;
class WindowFrameKeeper;
namespace pv {
class Desktop;
}

/// Starts the application once its QApplication exists and owns what lives for the whole run: the settings,
/// the services, the desktop, the application model and the main window with its menus.
///
/// A start first offers its command-line files to an already running process (one per user, through
/// `SingleInstance`); when one takes them this start is done. Otherwise it clamps the remembered window frames
/// to the primary screen, builds the model and the window, takes its own files as a later start's would be
/// taken, listens for later starts, installs the HUD and the tray, handles the file-manager requests waiting
/// in the inbox and shows the window. The window is never left hidden with nothing to show for it: only a
/// test host, a start with `--background` (the start at login) and a start whose requests started a quick
/// action (and opened no editor) keep it hidden; such a process without a tray icon quits once its quick
/// actions are done.
/// The updater starts its daily checks a few seconds after the window's first paint (or after a start in
/// the background); a test host's updater never checks. The settings window is one for the whole run and
/// remembers its tab.
///
/// `PELLOVANE_BENCH_STARTUP=1` in the environment makes a start print one line, "startup <seconds>", the time
/// from the process's start to the home view's first paint, and quit; bench/startup runs it.
/// GUI thread.
class AppDelegate final : public QObject {
    Q_OBJECT

public:
    struct Setup {
        /// The settings INI file; empty: the user's store.
        QString settingsFile;
        /// Where later starts hand over their files; empty: no single instance (every start runs alone).
        QString instanceSocket;
        /// Whether the window shows at start (a test host keeps it hidden).
        bool showWindow = true;
        /// Whether the updater checks for new versions (never in a test host or a test).
        bool checksForUpdates = false;
        /// Where `--request` leaves file-manager requests and where they are read.
        QString requestsFolder;
        AppModelEnvironment environment;

        /// The user's start; with `PELLOVANE_TEST_HOST` set the window stays hidden and no single instance
        /// is kept, so a test never talks to a running application.
        static Setup fromEnvironment();
    };

    explicit AppDelegate(Setup setup = Setup::fromEnvironment(), QObject *parent = nullptr);
    ~AppDelegate() override;

    /// "--background": the start at login, which shows no window; when Pellovane already runs it does
    /// nothing.
    static QString backgroundOption() { return QStringLiteral("--background"); }
    /// "--request <action> FILE...": a file manager's entry. The request is left in the inbox and the running
    /// process is woken for it; with none running this start becomes the application, its window hidden
    /// while the quick action runs.
    static QString requestOption() { return QStringLiteral("--request"); }

    /// Runs the start, once, with the command-line `arguments` (the program name and Qt's options left out).
    /// False when a running process took them (or already runs, for a start in the background): this
    /// process should then exit with 0.
    bool launch(const QStringList &arguments);

    /// Shows the main window and brings it forward.
    void bringMainWindowToFront();
    /// Shows the settings window on `tab`, or on the tab it showed last.
    void showSettings(std::optional<SettingsTab> tab = std::nullopt);

    /// Null before `launch` and after a start that handed over.
    AppModel *model() const { return m_model.get(); }
    QuickActionsRuntime *quickActions() const { return m_quickActions; }
    MainWindow *window() const { return m_window.get(); }
    SettingsWindow *settingsWindow() const { return m_settingsWindow.get(); }

private:
    /// Takes "--request" and wake-up URLs out of `arguments`, leaving a request in the inbox for the first;
    /// returns the ids of the requests this start is for, or nothing when a request could not be left.
    std::optional<QStringList> takeRequests(QStringList &arguments) const;
    bool wakeRunningProcess(const QStringList &requestIDs);
    bool handOffToRunningProcess(const QStringList &paths);
    bool isAlreadyRunning() const;
    void build();
    void listenForLaterStarts();
    void open(const QList<QUrl> &urls);
    /// Starts the updater's daily checks a little after `now`, so they never compete with the start.
    void startUpdaterSoon();

    Setup m_setup;
    // Declared in the order they depend on each other, so the window goes before the model, the services and
    // the desktop it holds on to.
    std::unique_ptr<MediaBackendWarmup> m_mediaWarmup;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<AppServices> m_services;
    std::unique_ptr<pv::Desktop> m_desktop;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<SettingsWindow> m_settingsWindow;
    WindowFrameKeeper *m_frameKeeper = nullptr; // a child of the window
    UpdatePrompter *m_updatePrompter = nullptr; // a child of the window
    QuickActionsRuntime *m_quickActions = nullptr; // a child of this
    std::unique_ptr<SingleInstance> m_instance;
};
