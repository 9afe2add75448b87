/*
 * Drives JobRunner through whole batches: starting, pausing, cancelling, resetting, failing, and
 * filing the outputs. FakeJob jobs run on workers and stop at gates, which lets a test hold a
 * batch in a known state, look at it and let it go on. The workers' reports reach the runner
 * through the event loop, so tests wait with waitUntil or drain posted events before they check. A
 * returned job stays at running(1.0) with its output in a staging folder until the whole batch has
 * returned; only then are the outputs moved into the results folder.
 */
#include "Engine/FileMove.h"
#include "Engine/FileSystemError.h"
#include "Engine/JobRunner.h"
#include "Engine/OutputPolicy.h"
#include "Engine/ToolError.h"

#include "Support/FakeJob.h"
#include "Support/TmpfsMount.h"
#include "Support/TestSandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <optional>

#include <sys/stat.h>

namespace {

// Milliseconds, as an upper bound: a wait ends as soon as its condition holds.
constexpr int kWait = 10'000;

/// Fails the move of any output named B.txt, as a failing disk would; the others move as usual.
int failingForB(const char *from, const char *to)
{
    if (QFileInfo(QFile::decodeName(from)).fileName() == QLatin1String("B.txt")) {
        // Follows rename(2): -1 says that it failed and errno says why.
        errno = EIO;
        return -1;
    }
    return FileMove::renameWithoutReplacing(from, to);
}

/// Moves as usual, or (with g_playAnotherFileSystem) fails as a rename between two file systems does; counts
/// the moves and those made on the GUI thread, which must be none.
std::atomic<bool> g_playAnotherFileSystem{false};
// Atomic because workers count while the GUI thread resets and reads.
std::atomic<int> g_moves{0};
std::atomic<int> g_movesOnGuiThread{0};
int watchedRename(const char *from, const char *to)
{
    ++g_moves;
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        ++g_movesOnGuiThread;
    if (g_playAnotherFileSystem) {
        // The error rename(2) gives between two file systems; the move then has to copy the file
        // instead.
        errno = EXDEV;
        return -1;
    }
    return FileMove::renameWithoutReplacing(from, to);
}

/// Waits at g_moveGate before moving, so a test can act while a batch files its outputs.
std::shared_ptr<Gate> g_moveGate;
std::atomic<bool> g_moveWaiting{false};
int heldRename(const char *from, const char *to)
{
    // Set before the wait, so a test that sees it knows a worker has reached the move.
    g_moveWaiting = true;
    // With no cancel token here, cancelling the batch does not free this worker; the test has to
    // open the gate.
    g_moveGate->pass(CancelToken::none());
    return FileMove::renameWithoutReplacing(from, to);
}

// A path that cannot be read gives 0, so two missing paths would look like one device.
dev_t deviceOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : 0;
}

// Gives each test a runner with a clock it can set, a log of what the jobs did, and gates to hold
// them. Tests that need another rename function or results root replace m_runner in their body.
class JobRunnerTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        m_log = std::make_shared<JobLog>();
        // The runner reads this through the callback below, so a test moves time on by assigning
        // to it.
        m_now = QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::LocalTime);
        // Two cores: the light lane's limit is 2.
        m_runner = std::make_unique<JobRunner>(outputPolicy(), 2, [this] { return m_now; });
    }

    void TearDown() override
    {
        // The runner's destructor waits for its workers, and a worker held in heldRename ignores
        // cancellation, so the gates must open first or the teardown would hang.
        for (const auto &gate : m_gates)
            gate->open();
        // Ends the workers before the sandbox they write into is torn down.
        m_runner.reset();
        TestSandbox::TearDown();
    }

    // Keeps a reference in m_gates, so TearDown can open the gate even when a test stops half way.
    std::shared_ptr<Gate> gate()
    {
        m_gates.append(std::make_shared<Gate>());
        return m_gates.last();
    }

    JobPtr job(FakeJob::Script script) { return std::make_shared<FakeJob>(std::move(script), m_log); }

    // A null gate lets the job run straight through. Without an output name the file is called
    // after the job: "A" gives "A.txt".
    JobPtr gated(const QString &name, JobClass jobClass, const std::shared_ptr<Gate> &g,
                 const QString &outputName = {})
    {
        FakeJob::Script script;
        script.name = name;
        script.jobClass = jobClass;
        script.gate = g;
        script.outputName = outputName;
        return job(script);
    }

    // Refers into the runner's own list, so don't hold it across a call that changes the list.
    const JobRunner::Item &item(int index) const { return m_runner->items().at(index); }

    // Spins the event loop while it waits; a plain sleep would keep the workers' reports from
    // arriving.
    static bool waitUntil(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, kWait); }

    bool waitForEnd() const
    {
        return waitUntil([this] { return !m_runner->isRunning(); });
    }

    /// Delivers everything already posted to the GUI thread. The runner has no timers, so once the workers
    /// have nothing left to report, what a test sees after this stays as it is.
    static void drainEvents() { QCoreApplication::processEvents(); }

    // Sorted because a directory walk has no fixed order. Hidden entries are left out, so files
    // still in a staging folder do not count as results.
    QStringList resultFiles() const
    {
        QStringList files;
        QDirIterator it(resultsRoot(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QFileInfo(it.next()).fileName();
        files.sort();
        return files;
    }

    /// The staging folders left in the results root (where they are made, hidden).
    QStringList stagingFolders() const
    {
        // The names start with a dot, so without QDir::Hidden the list would be empty whatever is
        // there.
        return QDir(resultsRoot()).entryList({QStringLiteral(".Pellovane-staging-*")}, QDir::Dirs | QDir::Hidden);
    }

    std::shared_ptr<JobLog> m_log;
    QDateTime m_now;
    std::unique_ptr<JobRunner> m_runner;
    QList<std::shared_ptr<Gate>> m_gates;
};

TEST(JobRunnerLimits, LightConcurrencyFollowsTheCores)
{
    // Half the cores, rounded down, but at least 2: 5 cores give 2, 7 give 3 and 10 give 5.
    const std::vector<std::pair<int, int>> cases{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 3},
                                                 {7, 3}, {8, 4}, {10, 5}, {16, 8}};
    for (const auto &[cores, limit] : cases)
        EXPECT_EQ(JobRunner::maxLightConcurrency(cores), limit) << cores << " cores";
}

TEST_F(JobRunnerTest, EmptyBatchMakesAndRemovesItsStagingFolder)
{
    QSignalSpy running(m_runner.get(), &JobRunner::isRunningChanged);
    m_runner->start({});
    EXPECT_TRUE(m_runner->isRunning());
    ASSERT_TRUE(waitForEnd());
    // One change to running and one back, even though there was no job.
    EXPECT_EQ(running.count(), 2);
    EXPECT_TRUE(m_runner->batchFinishedAt().has_value());
    // The batch has an end time, but isFinished() also wants items to show.
    EXPECT_FALSE(m_runner->isFinished());
    EXPECT_TRUE(stagingFolders().isEmpty());
}

TEST_F(JobRunnerTest, HeavyLaneRunsAloneAndLightLaneUpToItsLimit)
{
    QList<std::shared_ptr<Gate>> heavy{gate(), gate(), gate()};
    QList<std::shared_ptr<Gate>> light{gate(), gate(), gate(), gate(), gate()};
    QList<JobPtr> jobs;
    for (int i = 0; i < 3; ++i)
        jobs << gated(QStringLiteral("H%1").arg(i + 1), JobClass::heavy, heavy[i]);
    for (int i = 0; i < 5; ++i) // all light outputs share one name
        jobs << gated(QStringLiteral("L%1").arg(i + 1), JobClass::light, light[i], QStringLiteral("Same.txt"));
    m_runner->start(jobs);

    // One heavy job plus the two light ones allowed on two cores.
    ASSERT_TRUE(waitUntil([this] { return m_log->runningJobs().size() == 3; }));
    const QStringList running = m_log->runningJobs();
    // Compared as a set, since the workers may log their starts in any order.
    EXPECT_EQ(QSet<QString>(running.begin(), running.end()),
              (QSet<QString>{QStringLiteral("H1"), QStringLiteral("L1"), QStringLiteral("L2")}));

    light[1]->open(); // a freed light place goes to the next light job, not to a heavy one
    ASSERT_TRUE(waitUntil([this] { return m_log->startedJobs().contains(QStringLiteral("L3")); }));
    EXPECT_FALSE(m_log->startedJobs().contains(QStringLiteral("H2")));
    // Item 4 is L2: three heavy jobs come first, then L1.
    EXPECT_EQ(item(4).state, JobState::running(1.0)); // returned, output waits for the end of the batch

    heavy[0]->open();
    ASSERT_TRUE(waitUntil([this] { return m_log->startedJobs().contains(QStringLiteral("H2")); }));
    for (const auto &g : m_gates)
        g->open();
    ASSERT_TRUE(waitForEnd());

    // One heavy and two light at the peak, whatever order the gates opened in.
    EXPECT_LE(m_log->maxConcurrent(), 3);
    EXPECT_TRUE(m_runner->isFinished());
    EXPECT_EQ(m_runner->successCount(), 8);
    EXPECT_EQ(m_runner->results().size(), 8);
    // The first "Same.txt" keeps its name and the four others are numbered from 2. The numbered
    // ones sort first because a space comes before a dot.
    EXPECT_EQ(resultFiles(), (QStringList{QStringLiteral("H1.txt"), QStringLiteral("H2.txt"), QStringLiteral("H3.txt"),
                                          QStringLiteral("Same 2.txt"), QStringLiteral("Same 3.txt"),
                                          QStringLiteral("Same 4.txt"), QStringLiteral("Same 5.txt"),
                                          QStringLiteral("Same.txt")}));
    for (const FileResult &result : m_runner->results())
        EXPECT_TRUE(QFile::exists(result.outputURL.toLocalFile()));
    EXPECT_TRUE(stagingFolders().isEmpty());
}

TEST_F(JobRunnerTest, StartIsIgnoredWhileRunningAndWhileWindingDown)
{
    auto g = gate();
    m_runner->start({gated(QStringLiteral("A"), JobClass::heavy, g)});
    ASSERT_TRUE(waitUntil([this] { return !m_log->startedJobs().isEmpty(); }));
    m_runner->start({gated(QStringLiteral("B"), JobClass::heavy, gate())});
    EXPECT_EQ(m_runner->items().size(), 1);

    m_runner->cancel();
    // The cancelled job has not reported its end yet, so the batch still counts as running and
    // this start is dropped too.
    m_runner->start({gated(QStringLiteral("C"), JobClass::heavy, gate())});
    EXPECT_EQ(m_runner->items().at(0).source.displayName(), QStringLiteral("A"));
    ASSERT_TRUE(waitForEnd());
    // Shows that B and C were not queued for later either.
    EXPECT_EQ(m_log->startedJobs(), QStringList{QStringLiteral("A")});
}

TEST_F(JobRunnerTest, PauseHoldsBackNewJobsUntilResumeStartsThemAtOnce)
{
    auto h1 = gate();
    auto l1 = gate();
    auto l2 = gate();
    // H2 and L3 have no gate, so they would start and finish at once if the pause let them
    // through.
    m_runner->start({gated(QStringLiteral("H1"), JobClass::heavy, h1), gated(QStringLiteral("H2"), JobClass::heavy, nullptr),
                     gated(QStringLiteral("L1"), JobClass::light, l1), gated(QStringLiteral("L2"), JobClass::light, l2),
                     gated(QStringLiteral("L3"), JobClass::light, nullptr)});
    ASSERT_TRUE(waitUntil([this] { return m_log->runningJobs().size() == 3; }));

    m_runner->pause();
    EXPECT_TRUE(m_runner->isPaused());
    for (const auto &g : {h1, l1, l2})
        g->open();
    // Running jobs are not interrupted: all three return while paused.
    ASSERT_TRUE(waitUntil([this] {
        return item(0).state == JobState::running(1.0) && item(2).state == JobState::running(1.0)
            && item(3).state == JobState::running(1.0);
    }));
    // Lets any start that the returns might have caused show itself before the checks that nothing
    // started.
    drainEvents();
    EXPECT_TRUE(item(1).state.isPending());
    EXPECT_TRUE(item(4).state.isPending());
    EXPECT_EQ(m_log->startedJobs().size(), 3);
    EXPECT_TRUE(m_runner->isPausing()); // returned items still count as running
    EXPECT_TRUE(m_runner->isRunning());

    m_runner->resume(); // both lanes go on before resume() returns
    // Checked without going through the event loop, so it is resume() itself that starts the jobs.
    EXPECT_TRUE(item(1).state.isRunning());
    EXPECT_TRUE(item(4).state.isRunning());
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(m_runner->successCount(), 5);
    EXPECT_FALSE(m_runner->isPausing());
}

TEST_F(JobRunnerTest, PauseOutsideABatchDoesNothing)
{
    m_runner->pause();
    EXPECT_FALSE(m_runner->isPaused());
}

TEST_F(JobRunnerTest, PausedLightLaneWaitsEvenAfterItsLastJob)
{
    auto g = gate();
    m_runner->start({gated(QStringLiteral("L1"), JobClass::light, g)});
    ASSERT_TRUE(waitUntil([this] { return !m_log->startedJobs().isEmpty(); }));
    m_runner->pause();
    g->open();
    // The lane has no job left, but the pause holds it back and the batch stays open. The heavy
    // lane behaves differently, as the next test shows.
    ASSERT_TRUE(waitUntil([this] { return item(0).state == JobState::running(1.0); }));
    drainEvents();
    EXPECT_TRUE(m_runner->isRunning());
    m_runner->resume(); // the parked lane returns: the batch files its output and ends
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(item(0).state.isDone());
}

TEST_F(JobRunnerTest, PausedHeavyLaneEndsAfterItsLastJob)
{
    auto g = gate();
    m_runner->start({gated(QStringLiteral("H1"), JobClass::heavy, g)});
    ASSERT_TRUE(waitUntil([this] { return !m_log->startedJobs().isEmpty(); }));
    m_runner->pause();
    g->open();
    // No resume() is needed: the heavy lane looks at the pause only when it has another job to
    // start.
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(m_runner->isFinished());
    EXPECT_TRUE(m_runner->isPaused()); // nothing clears the pause at the end of a batch
}

TEST_F(JobRunnerTest, CancelWhilePausedRollsBack)
{
    FakeJob::Script failing;
    failing.name = QStringLiteral("Bad");
    failing.error = std::make_exception_ptr(ToolError(QStringLiteral("Pellovane couldn't read this clip.")));
    QList<JobPtr> jobs{gated(QStringLiteral("H1"), JobClass::heavy, gate()),
                       gated(QStringLiteral("H2"), JobClass::heavy, gate()), job(failing),
                       gated(QStringLiteral("L2"), JobClass::light, nullptr),
                       gated(QStringLiteral("L3"), JobClass::light, gate())};
    m_runner->start(jobs);
    // Waits for a mixed state: one item failed, one returned but not yet filed, H1 still held at
    // its gate.
    ASSERT_TRUE(waitUntil([this] { return item(2).state.isFailed() && item(3).state == JobState::running(1.0); }));
    m_runner->pause();
    m_runner->cancel();
    EXPECT_FALSE(m_runner->isPaused());
    ASSERT_TRUE(waitForEnd());

    EXPECT_TRUE(item(0).state.isPending()); // was running
    EXPECT_TRUE(item(1).state.isPending()); // never started
    // A failure from before the cancel keeps its sentence, while unfinished items go back to
    // pending.
    EXPECT_EQ(item(2).state, JobState::failed(QStringLiteral("Pellovane couldn't read this clip.")));
    EXPECT_TRUE(item(3).state.isPending()); // had returned: its output is thrown away
    EXPECT_FALSE(m_runner->isFinished());
    // A cancelled batch has no end time, so there is no duration to show.
    EXPECT_FALSE(m_runner->elapsed().has_value());
    EXPECT_TRUE(resultFiles().isEmpty());
    EXPECT_TRUE(stagingFolders().isEmpty());
    EXPECT_FALSE(m_log->startedJobs().contains(QStringLiteral("H2")));
}

TEST_F(JobRunnerTest, FailuresShowTheirSentenceAndNeverStopTheBatch)
{
    FakeJob::Script tool;
    tool.name = QStringLiteral("Tool");
    tool.error = std::make_exception_ptr(ToolError(QStringLiteral("Couldn't finish the trimmed video."),
                                                   QStringLiteral("Encoder exploded")));
    FakeJob::Script system;
    system.name = QStringLiteral("System");
    system.jobClass = JobClass::heavy;
    // Not a ToolError, so the item shows a general sentence, and the operation, path and reason
    // are joined into the detail.
    system.error = std::make_exception_ptr(
        FileSystemError(QStringLiteral("Writing"), QStringLiteral("/x"), QStringLiteral("Permission denied")));
    m_runner->start({job(tool), job(system), gated(QStringLiteral("Fine"), JobClass::heavy, nullptr)});
    ASSERT_TRUE(waitForEnd());

    // The sentence is what the item shows; the detail stays in the state for the failure report.
    EXPECT_EQ(item(0).state, JobState::failed(QStringLiteral("Couldn't finish the trimmed video."),
                                              QStringLiteral("Encoder exploded")));
    EXPECT_EQ(item(1).state, JobState::failed(QStringLiteral("Something went wrong with this file."),
                                              QStringLiteral("Writing (/x): Permission denied")));
    EXPECT_TRUE(item(2).state.isDone());
    EXPECT_EQ(m_runner->failureCount(), 2);
    EXPECT_EQ(m_runner->successCount(), 1);
    EXPECT_TRUE(m_runner->isFinished());
}

TEST_F(JobRunnerTest, ProgressIsClampedAndTimeLeftStartsAfterThreePercent)
{
    auto first = gate();
    auto second = gate();
    FakeJob::Script script;
    script.name = QStringLiteral("Clip");
    script.progressBeforeGate = {0.02, 0.03};
    script.progressAfterGate = {0.5};
    script.gate = first;
    script.secondGate = second;
    m_runner->start({job(script)});

    ASSERT_TRUE(waitUntil([this] { return item(0).state == JobState::running(0.03); }));
    // Exactly 3 percent is not enough; the share done has to be above it.
    EXPECT_FALSE(item(0).etaSeconds.has_value());
    // Moved on before the gate opens, so the next report sees 10 seconds gone.
    m_now = m_now.addSecs(10);
    first->open();
    ASSERT_TRUE(waitUntil([this] { return item(0).state == JobState::running(0.5); }));
    ASSERT_TRUE(item(0).etaSeconds.has_value());
    // Half done after 10 seconds leaves 10 * (1 - 0.5) / 0.5 = 10 seconds.
    EXPECT_DOUBLE_EQ(*item(0).etaSeconds, 10.0);
    second->open();
    ASSERT_TRUE(waitForEnd());
    EXPECT_DOUBLE_EQ(*item(0).etaSeconds, 10.0); // the last estimate stays
}

TEST_F(JobRunnerTest, OutOfRangeAndLateReports)
{
    auto g = gate();
    // Holds the job's progress callback, so the test can report at moments the job itself would
    // not, even after its end.
    auto kept = std::make_shared<ProgressCallback>();
    FakeJob::Script script;
    script.name = QStringLiteral("Clip");
    script.progressBeforeGate = {1.3};
    script.gate = g;
    script.keepProgress = kept;
    m_runner->start({job(script)});
    ASSERT_TRUE(waitUntil([this] { return item(0).state == JobState::running(1.0); }));
    (*kept)(-0.2);
    // Clamped from -0.2 to 0, and it also shows that progress may go backwards.
    ASSERT_TRUE(waitUntil([this] { return item(0).state == JobState::running(0.0); }));

    g->open();
    ASSERT_TRUE(waitForEnd());
    ASSERT_TRUE(item(0).state.isDone());
    // Created after the batch has ended, so it counts only what the late report causes.
    QSignalSpy rowChanges(m_runner.get(), &JobRunner::itemChanged);
    (*kept)(0.3); // posted from this thread: delivered by the next turn of the event loop
    drainEvents();
    EXPECT_TRUE(item(0).state.isDone());
    EXPECT_EQ(rowChanges.count(), 0);
}

TEST_F(JobRunnerTest, FiguresOfAMixedBatch)
{
    auto g = gate();
    FakeJob::Script half;
    half.name = QStringLiteral("Half");
    half.jobClass = JobClass::heavy;
    half.progressBeforeGate = {0.5};
    half.gate = g;
    FakeJob::Script failing;
    failing.name = QStringLiteral("Bad");
    failing.error = std::make_exception_ptr(ToolError(QStringLiteral("No.")));
    m_runner->start({job(half), gated(QStringLiteral("Waiting"), JobClass::heavy, nullptr), job(failing),
                     gated(QStringLiteral("Quick"), JobClass::light, nullptr)});
    ASSERT_TRUE(waitUntil([this] {
        return item(0).state == JobState::running(0.5) && item(2).state.isFailed()
            && item(3).state == JobState::running(1.0);
    }));
    // (0.5 + 0 + 1 + 1) / 4: the waiting job adds nothing, while the failed one counts as
    // complete, like the returned one.
    EXPECT_DOUBLE_EQ(m_runner->overallProgress(), 0.625);
    EXPECT_FALSE(m_runner->elapsed().has_value());

    m_now = m_now.addSecs(42);
    g->open();
    ASSERT_TRUE(waitForEnd());
    // The clock was moved by 42 seconds between start and end, and the figure is exact because
    // nothing else moves it.
    EXPECT_DOUBLE_EQ(*m_runner->elapsed(), 42.0);
    EXPECT_DOUBLE_EQ(m_runner->overallProgress(), 1.0);
}

TEST_F(JobRunnerTest, FailedMoveFailsOnlyThatItem)
{
    m_runner = std::make_unique<JobRunner>(OutputPolicy(resultsRoot(), &failingForB), 2, [this] { return m_now; });
    m_runner->start({gated(QStringLiteral("A"), JobClass::light, nullptr), gated(QStringLiteral("B"), JobClass::light, nullptr)});
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(item(0).state.isDone());
    EXPECT_EQ(item(1).state.message(), QStringLiteral("Something went wrong with this file."));
    // The general sentence does not name the file, so the detail has to.
    EXPECT_TRUE(item(1).state.detail().contains(QStringLiteral("B.txt"))) << item(1).state.detail().toStdString();
    EXPECT_TRUE(m_runner->isFinished());
    EXPECT_EQ(resultFiles(), QStringList{QStringLiteral("A.txt")});
    EXPECT_TRUE(stagingFolders().isEmpty());
}

// Outputs move into the dated folder on a worker; where that crosses file systems they are copied there whole
// (no partial copy is left beside them) and the staging folder goes. Played by a rename that says "another
// file system", and for real by a tmpfs mounted on the dated folder where the system allows mounting.
struct AcrossCase {
    const char *name;
    bool mountTmpfs;
    // Lets googletest print the case by its name and not as raw bytes.
    friend void PrintTo(const AcrossCase &c, std::ostream *os) { *os << c.name; }
};

class JobRunnerAcrossFileSystems : public JobRunnerTest, public ::testing::WithParamInterface<AcrossCase> {};

TEST_P(JobRunnerAcrossFileSystems, OutputsAreFiledWholeOnAWorker)
{
    // Taken from the real date and not from m_now: the outputs are expected in today's folder.
    const QString day = outputPolicy().datedDirectory(QDateTime::currentDateTime()).toLocalFile();
    std::optional<TmpfsMount> mount;
    if (GetParam().mountTmpfs) {
        // The folder must exist before a file system can be mounted on it.
        ASSERT_TRUE(QDir().mkpath(day));
        mount.emplace(day);
        if (!mount->isMounted())
            GTEST_SKIP() << "cannot mount a file system here: " << mount->error().toStdString();
        // Without this check a mount that changed nothing would let the test pass with no move
        // between file systems.
        ASSERT_NE(deviceOf(day), deviceOf(resultsRoot()));
    }
    // With a real mount the kernel reports the error itself, so the played one is needed only in
    // the other case.
    g_playAnotherFileSystem = !GetParam().mountTmpfs;
    // The counters are globals and still hold the previous case's figures.
    g_moves = 0;
    g_movesOnGuiThread = 0;
    m_runner = std::make_unique<JobRunner>(OutputPolicy(resultsRoot(), &watchedRename), 2, [this] { return m_now; });
    m_runner->start({gated(QStringLiteral("A"), JobClass::light, nullptr), gated(QStringLiteral("B"), JobClass::light, nullptr),
                     gated(QStringLiteral("C"), JobClass::heavy, nullptr)});
    ASSERT_TRUE(waitForEnd());
    g_playAnotherFileSystem = false;

    EXPECT_EQ(m_runner->successCount(), 3);
    // One attempt for each output: the copy that follows a refused rename does not come back
    // through this function.
    EXPECT_EQ(g_moves, 3);
    EXPECT_EQ(g_movesOnGuiThread, 0);
    // Lists hidden entries too, so a partial copy left behind would show up.
    EXPECT_EQ(QDir(day).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("A.txt"), QStringLiteral("B.txt"), QStringLiteral("C.txt")}));
    for (const FileResult &result : m_runner->results()) {
        QFile output(result.outputURL.toLocalFile());
        ASSERT_TRUE(output.open(QIODevice::ReadOnly));
        // Each fake output holds its job's name, so "A.txt" must contain "A"; an empty or cut-off
        // copy would fail here.
        EXPECT_EQ(output.readAll(), QFileInfo(output.fileName()).completeBaseName().toUtf8());
        EXPECT_EQ(QFileInfo(output.fileName()).absolutePath(), day);
    }
    EXPECT_TRUE(stagingFolders().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, JobRunnerAcrossFileSystems,
                         ::testing::Values(AcrossCase{"RenameSaysAnotherFileSystem", false},
                                           AcrossCase{"TmpfsOnTheDatedFolder", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Once every job has returned the batch commits: a cancel while its outputs are being filed is too late (they
// arrive and the batch finishes), and a reset lets them arrive while the runner forgets the batch.
TEST_F(JobRunnerTest, ACancelOrResetWhileOutputsAreFiledComesTooLate)
{
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "cancel");
        // Made through gate(), so TearDown opens it if an assertion ends the test while the worker
        // is held.
        g_moveGate = gate();
        g_moveWaiting = false;
        m_runner = std::make_unique<JobRunner>(OutputPolicy(resultsRoot(), &heldRename), 2, [this] { return m_now; });
        const QString name = reset ? QStringLiteral("Reset") : QStringLiteral("Cancel");
        m_runner->start({gated(name, JobClass::light, nullptr)});
        // From here on the worker is inside the move, which is the moment the test is about.
        ASSERT_TRUE(waitUntil([] { return g_moveWaiting.load(); }));
        drainEvents();
        EXPECT_TRUE(m_runner->isRunning());
        EXPECT_EQ(item(0).state, JobState::running(1.0));
        if (reset) {
            m_runner->reset();
            // The list empties at once, although the worker is still held in the move.
            EXPECT_TRUE(m_runner->items().isEmpty());
            g_moveGate->open();
            // Destroying the runner is the way to wait here: after reset() it no longer counts as
            // running, so waitForEnd() would return at once.
            m_runner.reset(); // waits for the filing
        } else {
            // Called while the move is still held, so the cancel really does arrive during the
            // filing.
            m_runner->cancel();
            g_moveGate->open();
            ASSERT_TRUE(waitForEnd());
            EXPECT_TRUE(item(0).state.isDone());
            EXPECT_TRUE(m_runner->isFinished());
        }
        EXPECT_TRUE(resultFiles().contains(name + QStringLiteral(".txt")));
        EXPECT_TRUE(stagingFolders().isEmpty());
    }
}

TEST_F(JobRunnerTest, StagingFailureFailsEveryItem)
{
    // A results root where nobody, root included, can create anything.
    m_runner = std::make_unique<JobRunner>(OutputPolicy(QStringLiteral("/proc/pellovane-results")), 2,
                                           [this] { return m_now; });
    m_runner->start({gated(QStringLiteral("A"), JobClass::light, nullptr), gated(QStringLiteral("B"), JobClass::heavy, nullptr)});
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(m_runner->failureCount(), 2);
    EXPECT_EQ(item(1).state.message(), QStringLiteral("Something went wrong with this file."));
    EXPECT_FALSE(item(1).state.detail().isEmpty());
    EXPECT_FALSE(m_runner->isFinished());
    // The batch broke off before any job could start, so it gets no end time, unlike a batch whose
    // jobs fail one by one.
    EXPECT_FALSE(m_runner->batchFinishedAt().has_value());
    EXPECT_TRUE(m_log->startedJobs().isEmpty());
}

/// Fails every move into the results folder as a full disk does.
int diskFull(const char *, const char *)
{
    // The reason given in the item's sentence is worked out from this errno value.
    errno = ENOSPC;
    return -1;
}

/// A results folder the system will not save into fails every item with a sentence that says why and where,
/// and leaves nothing behind: no output, no staging folder.
struct UnsavableCase {
    const char *name;
    // True puts a plain file where the results folder should be, so the batch fails before any
    // move; false lets the jobs run and the moves fail.
    bool rootIsAFile;
    FileMove::Rename rename;
    const char *sentence;
    friend void PrintTo(const UnsavableCase &c, std::ostream *os) { *os << c.name; }
};

class JobRunnerUnsavable : public JobRunnerTest, public ::testing::WithParamInterface<UnsavableCase> {
protected:
    // Where the application keeps it, so it is named "Downloads › Pellovane" (the home folder is the sandbox's).
    static QString root() { return QDir::home().filePath(QStringLiteral("Downloads/Pellovane")); }
    // The base class goes first because it ends the runner, after which no worker can write here.
    // The root may be a file or a folder, so both removals are tried and the one that does not fit
    // does nothing.
    void TearDown() override
    {
        JobRunnerTest::TearDown();
        QFile::remove(root());
        QDir(root()).removeRecursively();
    }
};

TEST_P(JobRunnerUnsavable, EveryItemSaysWhyAndNothingIsLeft)
{
    const UnsavableCase &row = GetParam();
    if (row.rootIsAFile) {
        // Opening for writing creates an empty file, and the end of the scope closes it before the
        // batch starts.
        QFile blocker(root());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    m_runner = std::make_unique<JobRunner>(OutputPolicy(root(), row.rename), 2, [this] { return m_now; });
    // Both outputs ask for the same name; they must still fail for the stated reason and not over
    // the clash.
    m_runner->start({gated(QStringLiteral("A"), JobClass::light, nullptr, QStringLiteral("pic.jpg")),
                     gated(QStringLiteral("B"), JobClass::heavy, nullptr, QStringLiteral("pic.jpg"))});
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(m_runner->failureCount(), 2);
    for (const JobRunner::Item &failed : m_runner->items()) {
        EXPECT_EQ(failed.state.message(), QString::fromUtf8(row.sentence));
        EXPECT_FALSE(failed.state.detail().isEmpty());
    }
    if (row.rootIsAFile) {
        // The file in the way is still there and still empty: the runner neither replaced it nor
        // wrote to it.
        EXPECT_EQ(QFileInfo(root()).size(), 0);
        return;
    }
    // No output and no staging folder; at most the empty day folder the moves were to go into.
    QDirIterator left(root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    EXPECT_FALSE(left.hasNext()) << left.next().toStdString();
    EXPECT_TRUE(QDir(root()).entryList({QStringLiteral(".Pellovane-staging-*")}, QDir::Dirs | QDir::Hidden).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JobRunnerUnsavable,
    ::testing::Values(UnsavableCase{"DiskFull", false, &diskFull,
                                    "Pellovane couldn't save into Downloads \u203A Pellovane: the disk is full."},
                      UnsavableCase{"ResultsFolderIsAFile", true, &FileMove::renameWithoutReplacing,
                                    "Pellovane couldn't save into Downloads \u203A Pellovane: Downloads \u203A "
                                    "Pellovane is a file, not a folder."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(JobRunnerTest, RemoveItemsOnlyAfterTheBatch)
{
    auto g = gate();
    m_runner->start({gated(QStringLiteral("A"), JobClass::light, g), gated(QStringLiteral("B"), JobClass::light, nullptr)});
    // The id is copied, because the reference from item() would not outlast the removal.
    const QUuid first = item(0).id;
    m_runner->removeItems({first});
    // The request made during the run is dropped and not kept for later: both items are still
    // there.
    EXPECT_EQ(m_runner->items().size(), 2);
    g->open();
    ASSERT_TRUE(waitForEnd());
    m_runner->removeItems({first});
    EXPECT_EQ(m_runner->items().size(), 1);
    EXPECT_TRUE(m_runner->isFinished());
    m_runner->removeItems({item(0).id});
    // With the last item gone there is no batch left to call finished.
    EXPECT_FALSE(m_runner->isFinished());
}

TEST_F(JobRunnerTest, ResetDuringARunLeavesTheNextBatchAlone)
{
    auto old = gate();
    // Watches the old job without keeping it alive; the inner scope drops the test's own reference
    // for the same reason.
    std::weak_ptr<const Job> oldJob;
    {
        const JobPtr job = gated(QStringLiteral("Old"), JobClass::heavy, old, QStringLiteral("Old.txt"));
        oldJob = job;
        m_runner->start({job});
    }
    ASSERT_TRUE(waitUntil([this] { return !m_log->startedJobs().isEmpty(); }));
    m_runner->reset();
    // reset() does not wait for the held job, so a new batch can start while the old worker is
    // still busy.
    EXPECT_FALSE(m_runner->isRunning());
    EXPECT_TRUE(m_runner->items().isEmpty());

    auto next = gate();
    m_runner->start({gated(QStringLiteral("New"), JobClass::heavy, next)});
    old->open(); // the old job notices the cancellation; its end must not touch the new batch
    // The worker's task holds the last reference to the old job: once it is gone, the old job's end has
    // been posted, and draining delivers it.
    ASSERT_TRUE(waitUntil([&oldJob] { return oldJob.expired(); }));
    drainEvents();
    EXPECT_TRUE(m_runner->isRunning());
    ASSERT_EQ(m_runner->items().size(), 1);
    EXPECT_EQ(item(0).source.displayName(), QStringLiteral("New"));
    // Still at 0, so the old job's end was not taken for that of the new item in the same row.
    EXPECT_EQ(item(0).state, JobState::running(0));
    next->open();
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(item(0).state.isDone());
    // The old job's output must not arrive beside the new one.
    EXPECT_EQ(resultFiles(), QStringList{QStringLiteral("New.txt")});
}

TEST_F(JobRunnerTest, ItemChangesSignalTheirRowAndListChangesTheList)
{
    auto g = gate();
    FakeJob::Script half;
    half.name = QStringLiteral("Half");
    half.progressBeforeGate = {0.25, 0.5};
    half.gate = g;
    QSignalSpy list(m_runner.get(), &JobRunner::itemsChanged);
    QSignalSpy rows(m_runner.get(), &JobRunner::itemChanged);
    m_runner->start({gated(QStringLiteral("Quick"), JobClass::light, nullptr), job(half)});
    // start() announces the list once, and no row signal comes before the event loop runs.
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(rows.count(), 0);

    ASSERT_TRUE(waitUntil([this] { return item(1).state == JobState::running(0.5); }));
    g->open();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(list.count(), 1); // start, progress, returns and moves never signal the whole list
    QList<int> perRow(2, 0);
    // The signal's first argument is the row.
    for (const QList<QVariant> &signal : std::as_const(rows))
        ++perRow[signal.at(0).toInt()];
    EXPECT_EQ(perRow[0], 3); // started, returned, moved
    // A lower bound, since the reports of 0.25 and 0.5 need not arrive as two separate signals.
    EXPECT_GE(perRow[1], 4); // started, at least one progress report, returned, moved

    rows.clear();
    m_runner->removeItems({item(0).id});
    EXPECT_EQ(list.count(), 2);
    m_runner->reset();
    EXPECT_EQ(list.count(), 3);
    // Removing and resetting signal the list alone; a row number would mean little once the rows
    // have shifted.
    EXPECT_EQ(rows.count(), 0);
}

TEST_F(JobRunnerTest, DestroyingARunnerStopsItsJobs)
{
    // Nobody opens this gate before the runner goes, so the job can end only by noticing the
    // cancellation.
    m_runner->start({gated(QStringLiteral("A"), JobClass::heavy, gate())});
    ASSERT_TRUE(waitUntil([this] { return !m_log->startedJobs().isEmpty(); }));
    m_runner.reset(); // cancels the job and waits for it
    EXPECT_TRUE(m_log->runningJobs().isEmpty());
    EXPECT_TRUE(stagingFolders().isEmpty());
}

} // namespace
