#include "UI/Shell/AppDelegate.h"

#include "App/AppServices.h"
#include "App/Background/BackgroundWork.h"
#include "App/InstanceMessage.h"
#include "App/OpenableFiles.h"
#include "App/QuickActions/FileManagerRequestInbox.h"
#include "App/Settings.h"
#include "App/SingleInstance.h"
#include "App/Updater.h"
#include "App/WindowFrameSanitizer.h"
#include "Engine/OutputPolicy.h"
#include "Platform/Desktop/SystemDesktop.h"
#include "UI/Components/MediaBackendWarmup.h"
#include "UI/QuickActions/QuickActionsRuntime.h"
#include "UI/Settings/SettingsView.h"
#include "UI/Settings/SettingsWindow.h"
#include "UI/Settings/UpdatePrompter.h"
#include "UI/Shell/FileDialogPanels.h"
#include "UI/Shell/HomeView.h"
#include "UI/Shell/MainWindow.h"
#include "UI/Shell/PellovaneCommands.h"
#include "UI/Shell/WindowFrameKeeper.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <optional>

#include <time.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcLaunch, "pellovane.launch")

/// Seconds since this process started: its start in clock ticks since boot (/proc/self/stat, field 22)
/// against the boot-time clock now. None when /proc cannot be read.
std::optional<double> secondsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The command name (field 2) may hold spaces and parentheses; the fields after it never do.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    constexpr int startTimeIndex = 22 - 3;
    bool ok = false;
    const qulonglong startTicks = fields.value(startTimeIndex).toULongLong(&ok);
    timespec now{};
    if (!ok || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return std::nullopt;
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9 - double(startTicks) / double(sysconf(_SC_CLK_TCK));
}

/// How long after the window's first paint the updater starts, so its first request (and the loading of the
/// TLS library) never competes with the start.
constexpr int updaterDelayMs = 3000;

/// Runs `action` once, in the turn of the event loop after the first paint of a widget that `matches`.
class FirstPaint final : public QObject {
public:
    FirstPaint(std::function<bool(QObject *)> matches, std::function<void()> action, QObject *parent)
        : QObject(parent), m_matches(std::move(matches)), m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_matches(watched)) {
            qApp->removeEventFilter(this);
            // Queued, so the paint this event starts is finished and handed to the window system first.
            QMetaObject::invokeMethod(this, m_action, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<bool(QObject *)> m_matches;
    std::function<void()> m_action;
};

/// Prints the time since the process started, for bench/startup, and quits.
void reportStartupAndQuit()
{
    const std::optional<double> seconds = secondsSinceProcessStart();
    const QString shown = seconds ? QString::number(*seconds, 'f', 3) : QStringLiteral("?");
    QTextStream(stdout) << "startup " << shown << Qt::endl;
    QCoreApplication::quit();
}

} // namespace

AppDelegate::Setup AppDelegate::Setup::fromEnvironment()
{
    Setup setup;
    setup.requestsFolder = FileManagerRequestInbox::defaultFolder();
    if (qEnvironmentVariableIsSet("PELLOVANE_TEST_HOST")) {
        setup.showWindow = false;
    } else {
        setup.instanceSocket = SingleInstance::defaultSocketPath();
        setup.checksForUpdates = true;
    }
    return setup;
}

AppDelegate::AppDelegate(Setup setup, QObject *parent) : QObject(parent), m_setup(std::move(setup)) {}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::launch(const QStringList &arguments)
{
    QStringList rest = arguments;
    const bool background = rest.removeAll(backgroundOption()) > 0;
    const std::optional<QStringList> requests = takeRequests(rest);
    if (!requests)
        return false;
    const QStringList paths = InstanceMessage::pathsFromArguments(rest, QDir::currentPath());
    if (!requests->isEmpty() ? wakeRunningProcess(*requests)
                             : (background ? isAlreadyRunning() : handOffToRunningProcess(paths)))
        return false;
    build();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    open(OpenableFiles::filter(urls));
    listenForLaterStarts();
    const QuickActionsRuntime::Launch handled = m_quickActions->launch(*requests);
    // A start that only runs quick actions stays out of sight, as does the start at login.
    const bool hidden = background || (handled.ranInBackground && !handled.openedEditor && paths.isEmpty());
    if (m_setup.showWindow && !hidden) {
        if (qEnvironmentVariable("PELLOVANE_BENCH_STARTUP") == QLatin1String("1"))
            new FirstPaint([](QObject *watched) { return qobject_cast<HomeView *>(watched) != nullptr; },
                           reportStartupAndQuit, this);
        new FirstPaint([window = m_window.get()](QObject *watched) {
            auto *widget = qobject_cast<QWidget *>(watched);
            return widget && widget->window() == window;
        }, [this] { startUpdaterSoon(); }, this);
        bringMainWindowToFront();
    } else {
        startUpdaterSoon();
    }
    return true;
}

std::optional<QStringList> AppDelegate::takeRequests(QStringList &arguments) const
{
    QStringList ids;
    if (arguments.value(0) == requestOption()) {
        const QString action = arguments.value(1);
        if (!QuickActions::fromString(action)) {
            qCWarning(lcLaunch) << "No quick action is called" << action << "; nothing was done.";
            return std::nullopt;
        }
        const FileManagerRequest request{action, InstanceMessage::pathsFromArguments(arguments.mid(2), QDir::currentPath())};
        const std::optional<QString> id = FileManagerRequestWriter::write(m_setup.requestsFolder, request);
        if (!id)
            return std::nullopt;
        arguments.clear();
        return QStringList{*id};
    }
    // A wake-up URL, as the desktop hands it over when a request's URL is opened.
    for (qsizetype index = arguments.size() - 1; index >= 0; --index) {
        const QUrl url(arguments[index]);
        if (url.scheme().compare(QLatin1String("pellovane"), Qt::CaseInsensitive) != 0)
            continue;
        if (const std::optional<QString> id = FileManagerService::requestID(url))
            ids.prepend(*id);
        arguments.removeAt(index);
    }
    return ids;
}

bool AppDelegate::wakeRunningProcess(const QStringList &requestIDs)
{
    if (m_setup.instanceSocket.isEmpty())
        return false;
    SingleInstance instance(m_setup.instanceSocket);
    for (const QString &id : requestIDs) {
        if (!instance.wake(id))
            return false;
    }
    return true;
}

bool AppDelegate::isAlreadyRunning() const
{
    return !m_setup.instanceSocket.isEmpty() && SingleInstance(m_setup.instanceSocket).isRunning();
}

bool AppDelegate::handOffToRunningProcess(const QStringList &paths)
{
    if (m_setup.instanceSocket.isEmpty())
        return false;
    SingleInstance instance(m_setup.instanceSocket);
    return instance.handOff(paths);
}

void AppDelegate::startUpdaterSoon()
{
    QTimer::singleShot(updaterDelayMs, this, [this] {
        if (m_model)
            m_model->updater()->start();
    });
}

void AppDelegate::build()
{
    // First of all, so that the framework is up before any preview is opened.
    m_mediaWarmup = std::make_unique<MediaBackendWarmup>();
    m_settings = m_setup.settingsFile.isEmpty() ? std::make_unique<Settings>()
                                                : std::make_unique<Settings>(m_setup.settingsFile);
    // Before the window restores its frame: a frame saved on a larger or detached display comes back on
    // this one.
    const QScreen *screen = QGuiApplication::primaryScreen();
    WindowFrameSanitizer::clampSavedFrames(m_settings->store(),
                                           screen ? std::optional<QRect>(screen->availableGeometry()) : std::nullopt);

    m_services = std::make_unique<AppServices>(m_settings->store());
    // Batches stage their outputs in the results folder: what a run that ended abruptly left there goes
    // now, in the I/O lane (a day's grace keeps any batch of another process out of harm's way).
    auto *cleanUp = new BackgroundWork(BackgroundWork::Lane::io, this);
    const QDateTime abandonedBefore = QDateTime::currentDateTime().addDays(-1);
    cleanUp->run([abandonedBefore](const CancelToken &) { OutputPolicy().removeAbandonedStaging(abandonedBefore); },
                 [cleanUp] { cleanUp->deleteLater(); });
    m_desktop = std::make_unique<pv::SystemDesktop>();
    AppModelEnvironment environment = m_setup.environment;
    environment.outputs = m_services->outputs();
    environment.language = m_services->language();
    m_model = std::make_unique<AppModel>(*m_settings,
                                         m_setup.checksForUpdates
                                             ? std::make_unique<Updater>(*m_settings, Updater::Options{})
                                             : std::make_unique<Updater>(),
                                         std::move(environment));
    m_window = std::make_unique<MainWindow>(*m_model, *m_services, *m_desktop);
    m_settingsWindow = std::make_unique<SettingsWindow>(*m_settings, *m_desktop, SettingsEnvironment::system());
    new PellovaneCommands(*m_model, *m_window, [this] { showSettings(); });
    m_updatePrompter = new UpdatePrompter(*m_model->updater(), *m_desktop, m_window.get());
    m_frameKeeper = new WindowFrameKeeper(m_window.get(), m_settings->store(), WindowFrameSanitizer::mainFrameKey);
    m_frameKeeper->restore();

    m_model->setFilePanelPresenter(FileDialogPanels::presenter(m_window.get()));
    m_model->setOpenMainWindow([this] { bringMainWindowToFront(); });
    QuickActionsRuntime::Setup quickActions;
    quickActions.inboxFolder = m_setup.requestsFolder;
    quickActions.activateMainWindow = [this] { bringMainWindowToFront(); };
    quickActions.openSettings = [this] { showSettings(); };
    quickActions.windowsHidden = [this] {
        return !m_window->isVisible() && !(m_settingsWindow->view() && m_settingsWindow->view()->isVisible());
    };
    m_quickActions = new QuickActionsRuntime(*m_model, *m_settings, *m_services, *m_desktop, quickActions, this);
    // Started only for quick actions and with no tray icon to come back through: done once they are.
    connect(m_quickActions, &QuickActionsRuntime::idleInBackground, qApp, &QCoreApplication::quit);
    // Quitting ends the event loop with the window still shown: remember its frame as a close would.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_window && m_window->isVisible())
            m_frameKeeper->save();
    });
}

void AppDelegate::listenForLaterStarts()
{
    if (m_setup.instanceSocket.isEmpty())
        return;
    m_instance = std::make_unique<SingleInstance>(m_setup.instanceSocket);
    connect(m_instance.get(), &SingleInstance::openRequested, this, [this](const QList<QUrl> &urls) {
        open(urls);
        bringMainWindowToFront();
        m_quickActions->drain();
    });
    connect(m_instance.get(), &SingleInstance::activateRequested, this, [this] {
        bringMainWindowToFront();
        m_quickActions->drain();
    });
    connect(m_instance.get(), &SingleInstance::requestWaiting, m_quickActions, &QuickActionsRuntime::wake);
    // Without the socket this process still works; later starts then run on their own.
    m_instance->listen();
}

void AppDelegate::open(const QList<QUrl> &urls)
{
    if (!urls.isEmpty())
        m_model->receive(urls, false);
}

void AppDelegate::showSettings(std::optional<SettingsTab> tab)
{
    if (m_settingsWindow)
        m_settingsWindow->show(tab);
}

void AppDelegate::bringMainWindowToFront()
{
    if (!m_window)
        return;
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
