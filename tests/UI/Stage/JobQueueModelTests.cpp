/*
 * Checks the list model that shows a job runner's items: which signals each change sends to views,
 * and what the roles return. The fixture joins a runner with a settable clock, fake jobs that
 * gates can hold in mid-run, and a model tester whose complaints are collected and must be empty
 * at teardown. Tests start or cancel jobs, let the event loop run, and compare the row ranges
 * reported. Rows should change in place, so a model reset is expected in one case alone, where
 * files are listed in front of those shown. Several tests build a further model, on the same
 * runner or on none.
 */
#include "UI/Stage/JobQueueModel.h"

#include "Engine/ToolError.h"

#include "Support/FakeJob.h"
#include "Support/TestSandbox.h"

#include <QAbstractItemModelTester>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace {

// Milliseconds. It is an upper limit for each wait, which ends as soon as its condition holds.
constexpr int kWait = 10'000;

/// Collects what QAbstractItemModelTester finds wrong (it reports through the "qt.modeltest" category)
/// and passes every other message on.
class ModelTestFailures {
public:
    // Qt's message handler is a plain function for the whole process, so the state is static and
    // one instance may live at a time. A second one would save this same handler as its
    // predecessor and then call itself without end.
    ModelTestFailures() { s_previous = qInstallMessageHandler(&handle); }
    ~ModelTestFailures() { qInstallMessageHandler(s_previous); }
    // Emptying the list as it is read keeps one test's failures out of the next, since the list is
    // static.
    QStringList take() { return std::exchange(s_failures, {}); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Debug and info messages of the category are passed on; warnings and anything more severe
        // count as failures.
        if (type != QtDebugMsg && type != QtInfoMsg && qstrcmp(context.category, "qt.modeltest") == 0)
            s_failures.append(message);
        else if (s_previous)
            s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_failures;
};

/// The rows of every range a signal of (parent, first, last) or (topLeft, bottomRight) reported.
QList<std::pair<int, int>> ranges(const QSignalSpy &spy, bool indexes)
{
    QList<std::pair<int, int>> found;
    for (const QList<QVariant> &signal : spy) {
        // dataChanged carries its first and last index as arguments 0 and 1. The insert and remove
        // signals have the parent there, so their rows are arguments 1 and 2. Both ends are
        // inclusive: a change of row 1 alone gives {1, 1}.
        if (indexes)
            found.append({signal.at(0).toModelIndex().row(), signal.at(1).toModelIndex().row()});
        else
            found.append({signal.at(1).toInt(), signal.at(2).toInt()});
    }
    return found;
}

class JobQueueModelTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        m_now = QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::LocalTime);
        // The runner reads the time through this lambda, so a test moves its clock by assigning
        // m_now.
        m_runner = std::make_unique<JobRunner>(outputPolicy(), 2, [this] { return m_now; });
        m_model = std::make_unique<JobQueueModel>(m_runner.get());
        // Warning mode reports through the log instead of aborting, which is what lets m_failures
        // gather the messages.
        m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                              QAbstractItemModelTester::FailureReportingMode::Warning);
    }

    void TearDown() override
    {
        // Gates are opened first so that no job is still waiting at one when the runner is
        // destroyed. This also covers a test that stopped early at a failed assertion; opening a
        // gate a second time does no harm.
        for (const auto &gate : m_gates)
            gate->open();
        // The runner goes before the model here, so the model empties its rows under the tester's
        // eye, and any complaint about that is still collected below.
        m_runner.reset();
        const QStringList failures = m_failures.take();
        EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
        TestSandbox::TearDown();
    }

    std::shared_ptr<Gate> gate()
    {
        // The fixture keeps its own reference so that TearDown can open the gate even after the
        // test's variable is gone.
        m_gates.append(std::make_shared<Gate>());
        return m_gates.last();
    }

    // Without a gate the job runs through without stopping.
    JobPtr job(const QString &name, JobClass jobClass = JobClass::light, std::shared_ptr<Gate> g = nullptr)
    {
        FakeJob::Script script;
        script.name = name;
        script.jobClass = jobClass;
        script.gate = std::move(g);
        return std::make_shared<FakeJob>(std::move(script), m_log);
    }

    QVariant at(int row, int role) const { return m_model->data(m_model->index(row), role); }
    JobQueueModel::Status status(int row) const { return status(*m_model, row); }
    // Takes the model as an argument for tests that build one besides the fixture's.
    static JobQueueModel::Status status(const JobQueueModel &model, int row)
    {
        return model.data(model.index(row), JobQueueModel::StatusRole).value<JobQueueModel::Status>();
    }

    QStringList names() const
    {
        QStringList found;
        for (int row = 0; row < m_model->rowCount(); ++row)
            found << at(row, Qt::DisplayRole).toString();
        return found;
    }

    bool finishBatch(const QList<JobPtr> &jobs)
    {
        // start() returns before the jobs are finished; qWaitFor keeps the event loop running so
        // their updates arrive. The result is false on a timeout, so callers assert it.
        m_runner->start(jobs);
        return QTest::qWaitFor([this] { return !m_runner->isRunning(); }, kWait);
    }

    // Declared before the model and the tester, so it is built first and destroyed last and its
    // handler is in place for their whole life.
    ModelTestFailures m_failures;
    std::shared_ptr<JobLog> m_log = std::make_shared<JobLog>();
    QDateTime m_now;
    std::unique_ptr<JobRunner> m_runner;
    std::unique_ptr<JobQueueModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    QList<std::shared_ptr<Gate>> m_gates;
};

TEST_F(JobQueueModelTest, FollowsABatchOneRowAtATime)
{
    auto before = gate();
    auto after = gate();
    FakeJob::Script clip;
    clip.name = QStringLiteral("Clip.mov");
    clip.jobClass = JobClass::heavy;
    // The first gate holds the job as running with no progress. Once it opens, the job reports 0.5
    // and stops at the second gate, so the halfway state stays visible until the test has checked
    // it.
    clip.gate = before;
    clip.progressAfterGate = {0.5};
    clip.secondGate = after;
    FakeJob::Script bad;
    bad.name = QStringLiteral("Bad.mov");
    bad.error = std::make_exception_ptr(ToolError(QStringLiteral("Pellovane couldn't read this clip."),
                                                  QStringLiteral("moov atom not found")));
    const QList<JobPtr> jobs{std::make_shared<FakeJob>(clip, m_log), std::make_shared<FakeJob>(bad, m_log),
                             job(QStringLiteral("Quick.mov"))};

    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
    m_runner->start(jobs);
    // Checked straight after start(), before the event loop runs: the three rows must be there at
    // once, in one insertion.
    EXPECT_EQ(ranges(inserted, false), (QList<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Clip.mov"), QStringLiteral("Bad.mov"), QStringLiteral("Quick.mov")}));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(at(row, JobQueueModel::IdRole).toUuid(), jobs[row]->id());
        EXPECT_EQ(at(row, JobQueueModel::FileNameRole), at(row, Qt::DisplayRole));
        EXPECT_EQ(status(row), JobQueueModel::Status::pending);
        EXPECT_EQ(at(row, JobQueueModel::ProgressRole).toDouble(), 0.0);
        // An unknown time or a missing result is an invalid QVariant, not 0 or an empty URL, so a
        // view can tell the cases apart.
        EXPECT_FALSE(at(row, JobQueueModel::EtaRole).isValid());
        EXPECT_FALSE(at(row, JobQueueModel::ResultUrlRole).isValid());
    }

    ASSERT_TRUE(QTest::qWaitFor([this] { return status(0) == JobQueueModel::Status::running; }, kWait));
    // The clock moves while the job is held, after it was seen running. The elapsed time is
    // therefore already 10 s when the progress of 0.5 arrives.
    m_now = m_now.addSecs(10);
    before->open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return at(0, JobQueueModel::ProgressRole).toDouble() == 0.5; }, kWait));
    EXPECT_DOUBLE_EQ(at(0, JobQueueModel::EtaRole).toDouble(), 10.0); // 5 s done in 10 s: 10 s to go
    after->open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_runner->isRunning(); }, kWait));

    // Every change reached views as its own row; nothing was reset or inserted again.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserted.count(), 1);
    // A set, because a row may report several changes on its way from pending to its end.
    QSet<int> changedRows;
    for (const auto &[first, last] : ranges(changed, true)) {
        EXPECT_EQ(first, last);
        changedRows.insert(first);
    }
    EXPECT_EQ(changedRows, (QSet<int>{0, 1, 2}));

    for (int row : {0, 2}) {
        EXPECT_EQ(status(row), JobQueueModel::Status::done);
        EXPECT_EQ(at(row, JobQueueModel::ProgressRole).toDouble(), 1.0);
        const QString output = at(row, JobQueueModel::ResultUrlRole).toUrl().toLocalFile();
        EXPECT_TRUE(QFileInfo(output).isFile()) << output.toStdString();
        EXPECT_TRUE(output.startsWith(resultsRoot() + QLatin1Char('/')));
        EXPECT_EQ(at(row, JobQueueModel::ResultUrlRole).toUrl(), m_runner->items().at(row).state.result()->outputURL);
    }
    EXPECT_EQ(status(1), JobQueueModel::Status::failed);
    // A failed job counts as finished, so its progress is 1.0 as well; the state and the missing
    // URL tell it from a done one.
    EXPECT_EQ(at(1, JobQueueModel::ProgressRole).toDouble(), 1.0);
    EXPECT_EQ(at(1, JobQueueModel::MessageRole).toString(), QStringLiteral("Pellovane couldn't read this clip."));
    EXPECT_EQ(at(1, JobQueueModel::DetailRole).toString(), QStringLiteral("moov atom not found"));
    EXPECT_FALSE(at(1, JobQueueModel::ResultUrlRole).isValid());
    EXPECT_TRUE(at(0, JobQueueModel::MessageRole).toString().isEmpty());
}

TEST_F(JobQueueModelTest, ListChangesBecomeRemovesAndInsertsOfTheRowsConcerned)
{
    ASSERT_TRUE(finishBatch({job(QStringLiteral("A")), job(QStringLiteral("B")), job(QStringLiteral("C")),
                             job(QStringLiteral("D")), job(QStringLiteral("E"))}));
    QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);

    const auto &items = m_runner->items();
    // The ids are picked while the indexes still stand for A to E: B, C and E. The reference
    // follows the runner's own list, so afterwards the same indexes mean other items.
    m_runner->removeItems({items[1].id, items[2].id, items[4].id});
    // Ranges go from the back to the front, so removing row 4 leaves the numbers 1 and 2 valid.
    // Neighbouring rows share one signal.
    EXPECT_EQ(ranges(removed, false), (QList<std::pair<int, int>>{{4, 4}, {1, 2}}));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("A"), QStringLiteral("D")}));

    removed.clear();
    ASSERT_TRUE(finishBatch({job(QStringLiteral("F")), job(QStringLiteral("G")), job(QStringLiteral("H"))}));
    // A new batch replaces the old one: A and D leave as rows 0 to 1, then F, G and H enter as
    // rows 0 to 2. The inserted spy was not cleared and still holds just this one range, since the
    // removals inserted nothing.
    EXPECT_EQ(ranges(removed, false), (QList<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(ranges(inserted, false), (QList<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("H")}));

    m_runner->reset();
    EXPECT_EQ(m_model->rowCount(), 0);
    // Clearing the runner reaches views as removed rows, not as a model reset.
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(JobQueueModelTest, ARollBackChangesRowsInPlace)
{
    auto held = gate();
    m_runner->start({job(QStringLiteral("Slow"), JobClass::heavy, held), job(QStringLiteral("Later"), JobClass::heavy)});
    ASSERT_TRUE(QTest::qWaitFor([this] { return status(0) == JobQueueModel::Status::running; }, kWait));
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
    // The gate stays closed, so cancelling must itself end the job that waits there.
    m_runner->cancel();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_runner->isRunning(); }, kWait));
    EXPECT_EQ(status(0), JobQueueModel::Status::pending);
    EXPECT_EQ(status(1), JobQueueModel::Status::pending);
    // One signal for row 0, which goes from running back to pending. The second job had not left
    // pending, so its row has nothing to report.
    EXPECT_EQ(ranges(changed, true), (QList<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(resets.count(), 0);
}

// A drop is read in chunks and probed a batch at a time: files listed after the rows shown are inserted at the
// end, and a probed file changes its own row, so a view never lays out and repaints the whole list again.
TEST_F(JobQueueModelTest, FilesListedLaterAreInsertedAtTheEnd)
{
    auto file = [this](const QString &name) {
        return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path(name)), FileKind::video, 1000);
    };
    const FileItem a = file(QStringLiteral("a.mov"));
    FileItem b = file(QStringLiteral("b.mov"));
    const FileItem c = file(QStringLiteral("c.mov"));
    const FileItem d = file(QStringLiteral("d.mov"));
    // The callback supplies a row's estimate from its file. Here it has none until the duration is
    // known, so probing a file changes its row.
    JobQueueModel queue(m_runner.get(), [](const FileItem &f) {
        return f.durationSeconds ? std::optional<qint64>(100) : std::nullopt;
    });
    QAbstractItemModelTester tester(&queue, QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy inserted(&queue, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&queue, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&queue, &QAbstractItemModel::modelReset);
    queue.setListedRows(queue.waitingRows({a, b}));
    // Stands for a finished probe: the file keeps its id but now has a duration, which also turns
    // its estimate from none into 100.
    b.durationSeconds = 4;
    queue.setListedRows(queue.waitingRows({a, b, c, d}));
    EXPECT_EQ(ranges(inserted, false), (QList<std::pair<int, int>>{{0, 1}, {2, 3}}));
    // The row of a is the same as before and stays silent; b alone differs among the rows already
    // shown.
    EXPECT_EQ(ranges(changed, true), (QList<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(queue.rows(), (QList<QueueRow>{{a, JobState::pending(), std::nullopt}, {b, JobState::pending(), 100},
                                             {c, JobState::pending(), std::nullopt}, {d, JobState::pending(), std::nullopt}}));
    EXPECT_EQ(queue.data(queue.index(3), JobQueueModel::IdRole).toUuid(), d.id);

    // Files put in front of the shown ones are no append: the list is laid out again.
    queue.setListedRows(queue.waitingRows({file(QStringLiteral("e.mov")), a, b, c, d}));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(queue.rowCount(), 5);
}

// Before a batch the listed files wait as rows of their own; when the batch of those files starts, the same
// rows change in place, and after a reset the listed files come back.
TEST_F(JobQueueModelTest, ListedFilesWaitAndBecomeTheBatchInPlace)
{
    const FileItem a(QUuid::createUuid(), QUrl::fromLocalFile(path(QStringLiteral("a.mov"))), FileKind::video, 1000);
    const FileItem b(QUuid::createUuid(), QUrl::fromLocalFile(path(QStringLiteral("b.mov"))), FileKind::video, 3000);
    // Captures a by reference, which holds because a is declared before the model and outlives it.
    // With an estimate for a alone, the test can see whether it stays with the right row.
    JobQueueModel queue(m_runner.get(), [&a](const FileItem &file) {
        return file.id == a.id ? std::optional<qint64>(400) : std::nullopt;
    });
    QAbstractItemModelTester tester(&queue, QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy inserted(&queue, &QAbstractItemModel::rowsInserted);
    queue.setListedRows(queue.waitingRows({a, b}));
    EXPECT_EQ(ranges(inserted, false), (QList<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(queue.rows(), (QList<QueueRow>{{a, JobState::pending(), 400}, {b, JobState::pending(), std::nullopt}}));
    EXPECT_EQ(queue.data(queue.index(1), JobQueueModel::IdRole).toUuid(), b.id);

    QSignalSpy resets(&queue, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&queue, &QAbstractItemModel::rowsRemoved);
    QList<JobPtr> jobs;
    for (const FileItem &file : {a, b}) {
        FakeJob::Script script;
        script.name = file.displayName();
        // Each job names its listed file as the source. The rows are kept in place for a batch of
        // those same files, so without this link the waiting rows could not become the jobs' rows.
        script.source = file;
        jobs << std::make_shared<FakeJob>(script, m_log);
    }
    ASSERT_TRUE(finishBatch(jobs));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    // The one insertion is the listing before the batch; starting the batch added none.
    EXPECT_EQ(inserted.count(), 1);
    ASSERT_EQ(queue.rowCount(), 2);
    EXPECT_TRUE(queue.row(0).state.isDone());
    // The estimate came from the listed row and must survive the change to a job's row.
    EXPECT_EQ(queue.row(0).afterEstimate, 400);
    // The id role now gives the job's id where it gave the file's id before the start, so an id
    // remembered from the waiting list does not find the row any more.
    EXPECT_EQ(queue.data(queue.index(1), JobQueueModel::IdRole).toUuid(), jobs[1]->id());

    queue.setListedRows(queue.waitingRows({b})); // the list changed; the finished batch still shows
    EXPECT_EQ(queue.rowCount(), 2);
    m_runner->reset();
    // The list set during the finished batch takes effect now: b alone waits, again without an
    // estimate, and views see this without a reset.
    EXPECT_EQ(queue.rows(), (QList<QueueRow>{{b, JobState::pending(), std::nullopt}}));
    EXPECT_EQ(resets.count(), 0);
}

// A queue that is not a runner's (or a gallery's) shows the rows its caller lists, in any state.
TEST_F(JobQueueModelTest, WithoutARunnerTheListedRowsAreAllThereIs)
{
    const FileItem a(QUuid::createUuid(), QUrl::fromLocalFile(path(QStringLiteral("a.pdf"))), FileKind::pdf, 10);
    // With no runner, setListedRows is the one source of rows, and the caller supplies their
    // states too.
    JobQueueModel queue(nullptr);
    QAbstractItemModelTester tester(&queue, QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy changed(&queue, &QAbstractItemModel::dataChanged);
    queue.setListedRows({{a, JobState::running(0.25), std::nullopt}});
    queue.setListedRows({{a, JobState::failed(QStringLiteral("No.")), std::nullopt}});
    // The same file with a new state is a change of its row, not a removal and an insertion.
    EXPECT_EQ(ranges(changed, true), (QList<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(status(queue, 0), JobQueueModel::Status::failed);
    EXPECT_EQ(queue.data(queue.index(0), JobQueueModel::MessageRole).toString(), QStringLiteral("No."));
}

TEST_F(JobQueueModelTest, StartsWithTheRunnersItemsAndEmptiesWhenTheRunnerGoes)
{
    ASSERT_TRUE(finishBatch({job(QStringLiteral("A")), job(QStringLiteral("B"))}));
    // Built after the batch has ended, so no signal will bring these rows; the constructor has to
    // read them from the runner.
    JobQueueModel late(m_runner.get());
    QAbstractItemModelTester lateTester(&late, QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(late.rowCount(), 2);
    EXPECT_EQ(late.data(late.index(1), Qt::DisplayRole).toString(), QStringLiteral("B"));

    QSignalSpy removed(&late, &QAbstractItemModel::rowsRemoved);
    // Destroys the runner while two models still point to it. Both must drop their rows, and views
    // must hear of it as a removal of rows 0 to 1. TearDown resets the pointer again, which does
    // nothing once it is null.
    m_runner.reset();
    EXPECT_EQ(late.rowCount(), 0);
    EXPECT_EQ(m_model->rowCount(), 0);
    EXPECT_EQ(ranges(removed, false), (QList<std::pair<int, int>>{{0, 1}}));
}

} // namespace
