/*
 * Runs the application's delegate from launch onwards and checks what a start leads to: a window
 * shown or kept hidden, a repaired window frame, files in the model, the settings window, or a
 * quick action. Each test fills a Setup that points at its own sandbox, calls launch with a
 * command line, and then looks at the window and the model. To test later starts, the real program
 * runs as a separate process that shares the runtime folder with the delegate. The test's event
 * loop must keep turning meanwhile, because the first instance answers on the same thread.
 */
#include "UI/Shell/AppDelegate.h"

#include "App/AppModelFixture.h"
#include "App/QuickActions/QuickActionCenter.h"
#include "App/WindowFrameSanitizer.h"
#include "Support/FifoTrap.h"
#include "UI/Settings/SettingsView.h"
#include "UI/Settings/SettingsWindow.h"
#include "UI/Shell/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// Sets an environment variable for one test and puts the old state back.
class ScopedVariable {
public:
    // The old state is read in the initialisers, before the body overwrites it. The name is kept
    // as a bare pointer, so it must outlive this object, as a string literal does.
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        // An unset variable and an empty one both read as empty through qgetenv. The flag keeps
        // them apart, so a variable that didn't exist is removed again and not left behind empty.
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_old;
};

class AppDelegateTest : public TestSandbox {
protected:
    QString settingsFile() const { return path(QStringLiteral("settings.ini")); }
    /// A runtime folder of this test's own, private as the desktop makes it.
    QString runtimeFolder() const
    {
        // May be called again within a test: the folder is then already there, and the same path
        // comes back. Both the delegate's socket and the later start's environment depend on that.
        const QString folder = path(QStringLiteral("run"));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return folder;
    }
    // Replaces the settings file and the environment whatever `base` holds, and keeps its other
    // fields, so a test sets just the ones it is about.
    AppDelegate::Setup setup(AppDelegate::Setup base = {})
    {
        base.settingsFile = settingsFile();
        base.environment = probes.environment();
        return base;
    }
    QStringList listedNames(const AppModel &model) const
    {
        QStringList names;
        for (const FileItem &item : model.files())
            names.append(item.displayName());
        return names;
    }

    /// Runs the real program in `folder` as a later start with `arguments`; returns its exit code.
    int laterStart(const QString &folder, const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The later start looks for the running one in this folder, so it must be the one the
        // test's delegate put its socket in.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        // With this variable set, a start gets no socket name and would talk to nobody, so the
        // child process must not inherit it.
        environment.remove(QStringLiteral("PELLOVANE_TEST_HOST"));
        process.setProcessEnvironment(environment);
        // Relative arguments count from here: "clip.mp4" started in "elsewhere" means
        // elsewhere/clip.mp4.
        process.setWorkingDirectory(folder);
        process.start(QStringLiteral(PV_PELLOVANE_PROGRAM), arguments);
        EXPECT_TRUE(process.waitForStarted());
        // This thread's event loop serves the socket meanwhile.
        const bool ended = QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000);
        // A start that doesn't hand over goes on as an application of its own. It is killed and
        // waited for before the QProcess goes, and the -1 also fails the caller's comparison with
        // 0.
        if (!ended) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the later start kept running instead of handing over";
            return -1;
        }
        // The exit code means something only after a normal exit, so a crash is reported here
        // together with what the program wrote to its error output.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << process.readAllStandardError().toStdString();
        return process.exitCode();
    }

    // Belongs to the fixture, so it outlives the delegates, which are locals of the test bodies.
    FakeProbes probes;
};

TEST_F(AppDelegateTest, ATestHostKeepsTheWindowHiddenAndTalksToNoOtherStart)
{
    const ScopedVariable testHost("PELLOVANE_TEST_HOST", "1");
    const AppDelegate::Setup fromEnvironment = AppDelegate::Setup::fromEnvironment();
    EXPECT_FALSE(fromEnvironment.showWindow);
    EXPECT_TRUE(fromEnvironment.instanceSocket.isEmpty());

    AppDelegate delegate(setup(fromEnvironment));
    ASSERT_TRUE(delegate.launch({}));
    ASSERT_TRUE(delegate.window());
    // Lets a show that was merely queued take place, so that a hidden window here means one that
    // stays hidden.
    QCoreApplication::processEvents();
    EXPECT_FALSE(delegate.window()->isVisible());
    EXPECT_EQ(delegate.window()->objectName(), QStringLiteral("main"));
    EXPECT_EQ(delegate.window()->menuBar()->actions().size(), 3);

    // Whoever asks the model for the main window gets it shown.
    ASSERT_TRUE(delegate.model()->openMainWindow());
    // openMainWindow() returns a callable, and the second pair of parentheses runs it.
    delegate.model()->openMainWindow()();
    EXPECT_TRUE(delegate.window()->isVisible());
}

TEST_F(AppDelegateTest, AStartAlwaysShowsTheWindowEvenWithNothingToOpen)
{
    AppDelegate::Setup shown;
    shown.showWindow = true;
    AppDelegate delegate(setup(shown));
    ASSERT_TRUE(delegate.launch({}));
    EXPECT_TRUE(delegate.window()->isVisible());
}

TEST_F(AppDelegateTest, AnOversizedSavedFrameComesBackOnTheScreen)
{
    {
        // The braces end this QSettings before the delegate starts, and its destructor writes the
        // value to the file.
        QSettings stored(settingsFile(), QSettings::IniFormat);
        stored.setValue(WindowFrameSanitizer::mainFrameKey, QStringLiteral("0 0 3000 2000 0 0 3000 2000"));
    }
    AppDelegate::Setup hidden;
    hidden.showWindow = false;
    AppDelegate delegate(setup(hidden));
    ASSERT_TRUE(delegate.launch({}));

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Read through a new QSettings, so this is the value that launch wrote back in place of the
    // one stored above.
    const std::optional<QRect> saved =
        WindowFrameSanitizer::decode(QSettings(settingsFile(), QSettings::IniFormat)
                                         .value(WindowFrameSanitizer::mainFrameKey)
                                         .toString());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(screen.contains(*saved)) << saved->width() << "x" << saved->height();
    // The window takes that frame, kept at its minimum size when the screen is smaller still.
    const QRect frame = delegate.window()->geometry();
    EXPECT_EQ(frame.topLeft(), saved->topLeft());
    // expandedTo takes the larger value in each direction: a saved 800 by 600 with a minimum of
    // 900 by 500 would give 900 by 600.
    EXPECT_EQ(frame.size(), saved->size().expandedTo(delegate.window()->minimumSize()));
    EXPECT_LT(frame.width(), 3000);
}

TEST_F(AppDelegateTest, TakesItsOwnAndLaterStartsFilesAndComesForward)
{
    const QString own = writeFile(QStringLiteral("mine/own.mp4"), "x");
    // A named pipe with a video's extension. Opening one for reading can block until somebody
    // writes to it, so the extension alone must not let it in.
    ASSERT_TRUE(FifoTrap::make(path(QStringLiteral("mine/pipe.mp4"))));
    const QString clip = writeFile(QStringLiteral("elsewhere/clip.mp4"), "x");
    const QString other = writeFile(QStringLiteral("elsewhere/a b.pdf"), "%PDF-1.4\n%%EOF\n");

    AppDelegate::Setup first;
    first.showWindow = false;
    // The later start works out its own socket path from the runtime folder. This name has to
    // match it, or that start would find no running instance.
    first.instanceSocket = QDir(runtimeFolder()).filePath(QStringLiteral("pellovane.sock"));
    AppDelegate delegate(setup(first));
    // Its own command line goes through the same gate: the pipe and the missing file stay out.
    ASSERT_TRUE(delegate.launch({own, path(QStringLiteral("mine/pipe.mp4")), path(QStringLiteral("mine/gone.mp4"))}));
    EXPECT_EQ(listedNames(*delegate.model()), QStringList{QStringLiteral("own.mp4")});
    EXPECT_FALSE(delegate.window()->isVisible());

    // A later start from another folder hands over its files, relative and as a URL, and exits with 0.
    EXPECT_EQ(laterStart(path(QStringLiteral("elsewhere")),
                         {QStringLiteral("clip.mp4"), QUrl::fromLocalFile(other).toString(QUrl::FullyEncoded)}),
              0);
    // The files handed over take the place of own.mp4 and keep the order of the arguments. The
    // second travelled as a URL with "%20" and must come back with its space.
    EXPECT_EQ(listedNames(*delegate.model()), (QStringList{QStringLiteral("clip.mp4"), QStringLiteral("a b.pdf")}));
    EXPECT_TRUE(delegate.window()->isVisible());

    // One with nothing to open only brings the window forward.
    delegate.window()->hide();
    EXPECT_EQ(laterStart(root(), {}), 0);
    EXPECT_TRUE(delegate.window()->isVisible());
    EXPECT_EQ(listedNames(*delegate.model()), (QStringList{QStringLiteral("clip.mp4"), QStringLiteral("a b.pdf")}));
}

TEST_F(AppDelegateTest, CtrlCommaOpensTheOneSettingsWindowOnTheTabAsked)
{
    AppDelegate::Setup shown;
    shown.showWindow = true;
    AppDelegate delegate(setup(shown));
    ASSERT_TRUE(delegate.launch({}));
    // A shortcut reaches the window's actions only while the window is active, so the key press
    // has to wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(delegate.window()));
    QTest::keyClick(delegate.window(), Qt::Key_Comma, Qt::ControlModifier);
    SettingsView *view = delegate.settingsWindow()->view();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->selectedTab(), SettingsTab::general);

    delegate.showSettings(SettingsTab::about);
    // The same view as before: asking for another tab switches the open window and builds no
    // second one.
    EXPECT_EQ(delegate.settingsWindow()->view(), view);
    EXPECT_EQ(view->selectedTab(), SettingsTab::about);
    // A test's updater never asks anything.
    EXPECT_FALSE(delegate.model()->updater()->canCheckForUpdates());
}

TEST_F(AppDelegateTest, TheStartAtLoginShowsNoWindowAndASecondOneLeavesTheFirstAlone)
{
    AppDelegate::Setup background;
    // The setup allows the window, so it is the background option in the command line that keeps
    // it hidden.
    background.showWindow = true;
    background.instanceSocket = QDir(runtimeFolder()).filePath(QStringLiteral("pellovane.sock"));
    AppDelegate delegate(setup(background));
    ASSERT_TRUE(delegate.launch({AppDelegate::backgroundOption()}));
    ASSERT_TRUE(delegate.window());
    QCoreApplication::processEvents();
    EXPECT_FALSE(delegate.window()->isVisible());
    EXPECT_TRUE(delegate.model()->files().isEmpty());

    // Another start at login while this one runs does nothing, and brings nothing forward.
    EXPECT_EQ(laterStart(root(), {AppDelegate::backgroundOption()}), 0);
    EXPECT_FALSE(delegate.window()->isVisible());
    // An ordinary start still brings the window forward.
    EXPECT_EQ(laterStart(root(), {}), 0);
    EXPECT_TRUE(delegate.window()->isVisible());
}

TEST_F(AppDelegateTest, ARequestStaysOutOfSightOnlyWhenItStartedSomething)
{
    const QString clip = writeFile(QStringLiteral("clips/clip.mp4"), "not really a video");
    const struct {
        QStringList files;
        // Serves for two expectations, since both follow from whether work began. With missing
        // files alone the window appears and the quick actions are idle; with a real file it stays
        // hidden and they are busy.
        bool windowShown;
    } cases[] = {
        {{path(QStringLiteral("clips/gone.mp4")), path(QStringLiteral("clips/also-gone.mov"))}, true},
        {{clip}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.files.join(u' ').toStdString());
        AppDelegate::Setup shown;
        shown.showWindow = true;
        // The flag becomes 1 or 0, giving "requests-1" and "requests-0", so neither case sees the
        // other's requests.
        shown.requestsFolder = path(QStringLiteral("requests-%1").arg(c.windowShown));
        AppDelegate delegate(setup(shown));
        ASSERT_TRUE(delegate.launch(QStringList{AppDelegate::requestOption(), QStringLiteral("compressVideo")} + c.files));
        QCoreApplication::processEvents();
        EXPECT_EQ(delegate.window()->isVisible(), c.windowShown);
        // The request was read and deleted either way; only the one with a file started work.
        EXPECT_TRUE(QDir(shown.requestsFolder).entryList(QDir::Files).isEmpty());
        EXPECT_EQ(delegate.model()->quickActions()->isIdle(), c.windowShown);
        EXPECT_TRUE(delegate.model()->files().isEmpty());
        // Stops the work and waits for it to end before this round's delegate is destroyed and the
        // next case begins.
        delegate.model()->quickActions()->cancel();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !delegate.model()->quickActions()->activity(); }, 10'000));
    }
}

TEST_F(AppDelegateTest, AnUnknownQuickActionStartsNothing)
{
    AppDelegate::Setup shown;
    shown.showWindow = true;
    shown.requestsFolder = path(QStringLiteral("requests"));
    AppDelegate delegate(setup(shown));
    // The file is there and could be opened, so the refusal comes from the action's name.
    EXPECT_FALSE(delegate.launch({AppDelegate::requestOption(), QStringLiteral("formatDisk"), writeFile(QStringLiteral("a.mp4"), "x")}));
    EXPECT_FALSE(delegate.window());
    // Holds both when the folder was not made and when it was made and left empty.
    EXPECT_FALSE(QDir(shown.requestsFolder).exists() && !QDir(shown.requestsFolder).isEmpty());
}

} // namespace
