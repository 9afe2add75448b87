#include "UI/Shell/AppDelegate.h"

#include "App/AppServices.h"
#include "App/InstanceMessage.h"
#include "App/OpenableFiles.h"
#include "App/Settings.h"
#include "App/SingleInstance.h"
#include "App/WindowFrameSanitizer.h"
#include "Engine/OutputPolicy.h"
#include "Platform/Desktop/SystemDesktop.h"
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
#include <QScreen>
#include <QTextStream>
#include <QThreadPool>

#include <optional>

#include <time.h>
#include <unistd.h>

namespace {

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

/// Waits for the first paint of the home view, then prints the time since the process started and quits.
class FirstHomePaint final : public QObject {
public:
    explicit FirstHomePaint(QObject *parent) : QObject(parent) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<HomeView *>(watched)) {
            qApp->removeEventFilter(this);
            // Queued, so the paint this event starts is finished and handed to the window system first.
            QMetaObject::invokeMethod(
                this,
                [] {
                    const std::optional<double> seconds = secondsSinceProcessStart();
                    const QString shown = seconds ? QString::number(*seconds, 'f', 3) : QStringLiteral("?");
                    QTextStream(stdout) << "startup " << shown << Qt::endl;
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

AppDelegate::Setup AppDelegate::Setup::fromEnvironment()
{
    Setup setup;
    if (qEnvironmentVariableIsSet("PELLOVANE_TEST_HOST")) {
        setup.showWindow = false;
    } else {
        setup.instanceSocket = SingleInstance::defaultSocketPath();
    }
    return setup;
}

AppDelegate::AppDelegate(Setup setup, QObject *parent) : QObject(parent), m_setup(std::move(setup)) {}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::launch(const QStringList &arguments)
{
    const QStringList paths = InstanceMessage::pathsFromArguments(arguments, QDir::currentPath());
    if (handOffToRunningProcess(paths))
        return false;
    build();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    open(OpenableFiles::filter(urls));
    listenForLaterStarts();
    if (m_setup.showWindow) {
        if (qEnvironmentVariable("PELLOVANE_BENCH_STARTUP") == QLatin1String("1"))
            new FirstHomePaint(this);
        bringMainWindowToFront();
    }
    return true;
}

bool AppDelegate::handOffToRunningProcess(const QStringList &paths)
{
    if (m_setup.instanceSocket.isEmpty())
        return false;
    SingleInstance instance(m_setup.instanceSocket);
    return instance.handOff(paths);
}

void AppDelegate::build()
{
    m_settings = m_setup.settingsFile.isEmpty() ? std::make_unique<Settings>()
                                                : std::make_unique<Settings>(m_setup.settingsFile);
    // Before the window restores its frame: a frame saved on a larger or detached display comes back on
    // this one.
    const QScreen *screen = QGuiApplication::primaryScreen();
    WindowFrameSanitizer::clampSavedFrames(m_settings->store(),
                                           screen ? std::optional<QRect>(screen->availableGeometry()) : std::nullopt);

    m_services = std::make_unique<AppServices>(m_settings->store());
    // Batches stage their outputs in the results folder: what a run that ended abruptly left there goes
    // now, on a worker (a day's grace keeps any batch of another process out of harm's way).
    QThreadPool::globalInstance()->start(
        [] { OutputPolicy().removeAbandonedStaging(QDateTime::currentDateTime().addDays(-1)); });
    m_desktop = std::make_unique<pv::SystemDesktop>();
    m_model = std::make_unique<AppModel>(*m_settings, std::make_unique<Updater>(), m_setup.environment);
    m_window = std::make_unique<MainWindow>(*m_model, *m_services, *m_desktop);
    new PellovaneCommands(*m_model, *m_window);
    m_frameKeeper = new WindowFrameKeeper(m_window.get(), m_settings->store(), WindowFrameSanitizer::mainFrameKey);
    m_frameKeeper->restore();

    m_model->setFilePanelPresenter(FileDialogPanels::presenter(m_window.get()));
    m_model->setOpenMainWindow([this] { bringMainWindowToFront(); });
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
    });
    connect(m_instance.get(), &SingleInstance::activateRequested, this, &AppDelegate::bringMainWindowToFront);
    // Without the socket this process still works; later starts then run on their own.
    m_instance->listen();
}

void AppDelegate::open(const QList<QUrl> &urls)
{
    if (!urls.isEmpty())
        m_model->receive(urls, false);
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
