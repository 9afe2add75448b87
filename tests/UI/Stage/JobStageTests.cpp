/*
 * Drives a JobStage through its states with fake files and gated jobs, and checks what it shows
 * and what its buttons do. A test changes the FakeStageContext or starts jobs on the fixture's
 * JobRunner, and the stage answers with a new stateKey() and new child widgets, which the test
 * then looks up. Jobs stop at a Gate, so a running state can be examined before the test lets the
 * job finish. Copies, drags, reveals and removals end up as entries in the fake desktop and
 * context. build() has to run before anything reads the stage.
 */
#include "UI/Stage/StageFakes.h"

#include "UI/Components/ToolEmptyState.h"
#include "UI/Stage/FailedResult.h"
#include "UI/Stage/FilePreview.h"
#include "UI/Stage/JobQueueModel.h"
#include "UI/Stage/JobStage.h"
#include "UI/Stage/ProgressRing.h"
#include "UI/Stage/QueueCard.h"
#include "UI/Stage/ResultActions.h"
#include "UI/Stage/ResultHero.h"

#include "Engine/JobRunner.h"
#include "Engine/ToolError.h"
#include "Model/ToolCatalog.h"
#include "Support/TestSandbox.h"
#include "Util/Format.h"

#include <QAbstractButton>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Upper limit for one wait, not a delay: qWaitFor returns as soon as its condition holds, so only
// a failing test spends the full ten seconds.
constexpr int waitMs = 10000;

class JobStageTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        runner = std::make_unique<JobRunner>(outputPolicy(), 2, [] { return QDateTime::currentDateTime(); });
    }
    void TearDown() override
    {
        // A failed ASSERT can leave a job held at its gate, so the gates open before the runner
        // goes. The stage goes before the runner because it was built on a reference to it, and
        // the sandbox comes last because the runner's output policy came from there. Gates that a
        // test has already opened are opened again here, so open() must tolerate a second call.
        for (const auto &gate : gates)
            gate->open();
        stage.reset();
        runner.reset();
        TestSandbox::TearDown();
    }

    // Fills in video.compress when the spec names no tool, but replaces emptyPrompt and
    // workingTitle in every case, so a test cannot choose those two through its spec.
    void build(JobStage::Spec spec = {})
    {
        if (spec.tool.id.isEmpty())
            spec.tool = *ToolCatalog::tool(QStringLiteral("video.compress"));
        spec.emptyPrompt = QStringLiteral("Drop videos to compress");
        spec.workingTitle = QStringLiteral("Compressing…");
        stage = std::make_unique<JobStage>(context, *runner, services.services(), std::move(spec));
        stage->resize(1000, 700);
        stage->show();
    }

    // Writes nothing to disk: the path lies in the sandbox and the size is only claimed. Each call
    // makes a new id, so a test that needs the same file twice has to keep the returned item.
    FileItem file(const QString &name, qint64 bytes)
    {
        return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path(name)), FileKind::video, bytes);
    }

    /// A job over `source` that reports `progress`, waits at a gate, then writes `outputBytes` bytes or fails.
    JobPtr job(const FileItem &source, QList<double> progress, qint64 outputBytes, std::exception_ptr error = {})
    {
        // One gate per job, in the order the jobs are made, so gates.last() belongs to the newest
        // job. A test with several jobs opens them all.
        gates << std::make_shared<Gate>();
        FakeJob::Script script;
        // The length of this text sets the size of the output: 700 characters give the 700 bytes
        // that the hero reports later.
        script.name = QString(int(outputBytes), QLatin1Char('x'));
        // Keeps the part before the first dot, so "clip.mp4" becomes "clip-small.mp4".
        script.outputName = source.url.fileName().section(QLatin1Char('.'), 0, 0) + QStringLiteral("-small.mp4");
        script.progressBeforeGate = std::move(progress);
        script.gate = gates.last();
        // A null pointer, the default, means the job succeeds.
        script.error = std::move(error);
        return std::make_shared<SourcedJob>(source, script, std::make_shared<JobLog>());
    }

    bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, waitMs); }
    // Compares only the start of the key, because what follows the colon differs from run to run,
    // as the file id after "preview:" does.
    bool waitForKey(const QString &prefix)
    {
        return waitFor([&] { return stage->stateKey().startsWith(prefix); });
    }

    // An empty name matches any object of type T. The result is null when there is none, and it
    // should be fetched again after a state change, which may have replaced the widget.
    template <typename T> T *find(const QString &name = {}) const { return stage->findChild<T *>(name); }

    FakeStageContext context;
    TestServices services;
    std::unique_ptr<JobRunner> runner;
    std::unique_ptr<JobStage> stage;
    QList<std::shared_ptr<Gate>> gates;
};

TEST_F(JobStageTest, OneFileGoesFromPromptThroughQueueAndRingToTheResultHero)
{
    build([] {
        JobStage::Spec spec;
        spec.keepGoing = {QStringLiteral("video.trim"), QStringLiteral("no.such.tool"), QStringLiteral("video.gif")};
        spec.showsSaving = true;
        return spec;
    }());
    EXPECT_EQ(stage->stateKey(), QStringLiteral("empty"));
    ASSERT_NE(qobject_cast<ToolEmptyState *>(stage->current()), nullptr);
    // dragChanged() carries no value, so the flag has to be set before the signal for the stage to
    // read the new state.
    context.drag = true;
    Q_EMIT context.dragChanged();
    EXPECT_TRUE(find<ToolEmptyState>()->isDropTarget());

    const FileItem clip = file(QStringLiteral("clip.mp4"), 800);
    context.setFiles({file(QStringLiteral("a.mp4"), 10), clip});
    ASSERT_EQ(stage->stateKey(), QStringLiteral("queue"));
    QueueCard *card = find<QueueCard>();
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->model()->rowCount(), 2);
    for (const QueueRow &row : card->model()->rows())
        EXPECT_TRUE(row.state.isPending());
    EXPECT_EQ(card->figures().last(), (QueueFigure{QStringLiteral("Files"), QStringLiteral("2"), std::nullopt, false}));

    // Going from two files to one swaps the queue for a preview. The key holds the file's id, so
    // another single file would give another key.
    context.setFiles({clip});
    EXPECT_EQ(stage->stateKey(), QStringLiteral("preview:") + clip.id.toString(QUuid::WithoutBraces));
    ASSERT_NE(find<FilePreview>(), nullptr);
    EXPECT_NE(find<QWidget>(QStringLiteral("filePreview.remove")), nullptr);

    // 0.125 is 12.5 percent, which the ring rounds up to 13. The job then waits at its gate, so
    // the ring stays at that figure for the checks below.
    runner->start({job(clip, {0.125}, 700)});
    ASSERT_TRUE(waitFor([&] {
        // Looked up on each poll and tested for null, since the ring may not exist yet when the
        // wait begins.
        const auto ring = find<ProgressRing>();
        return ring && ring->figureText() == QStringLiteral("13%");
    }));
    EXPECT_TRUE(stage->stateKey().startsWith(QStringLiteral("running:")));
    EXPECT_EQ(find<ProgressRing>()->accessibleName(), QStringLiteral("13 percent"));
    EXPECT_EQ(find<QWidget>(QStringLiteral("filePreview.remove")), nullptr);
    EXPECT_EQ(find<QWidget>(QStringLiteral("transportBar")), nullptr);

    gates.last()->open();
    ASSERT_TRUE(waitForKey(QStringLiteral("hero:")));
    const FileResult result = runner->results().value(0);
    auto *hero = find<ResultHero>();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->figure()->text(), Format::bytes(700));
    // Going from 800 to 700 bytes saves 100 / 800 = 12.5 percent, shown as 13.
    EXPECT_EQ(find<QWidget>(QStringLiteral("resultHero.summary"))->accessibleName(),
              "from " + Format::bytes(800) + " · 13% smaller");
    EXPECT_GE(hero->afterBarWidth(), ResultHero::minimumBar);

    auto *tile = find<DragOutFile>();
    ASSERT_NE(tile, nullptr);
    const QPoint start = tile->rect().center();
    QTest::mousePress(tile, Qt::LeftButton, {}, start);
    // Thirty pixels is well past Qt's default start-drag distance, so the press counts as a drag
    // and not as a click.
    QTest::mouseMove(tile, start + QPoint(30, 0));
    ASSERT_EQ(services.desktop.dragged.size(), 1);
    EXPECT_EQ(services.desktop.dragged.first(), QList<QUrl>{result.outputURL});
    QTest::mouseRelease(tile, Qt::LeftButton, {}, start + QPoint(30, 0));

    find<QAbstractButton>(QStringLiteral("resultHero.copy"))->click();
    EXPECT_EQ(services.desktop.copiedFiles, QList<QList<QUrl>>{{result.outputURL}});
    find<QAbstractButton>(QStringLiteral("resultHero.show"))->click();
    EXPECT_EQ(services.desktop.revealed, QList<QList<QUrl>>{{result.outputURL}});

    // Unknown ids are skipped; the others keep their order.
    QStringList chips;
    for (const Tool &tool : stage->keepGoingTools())
        chips << tool.id;
    EXPECT_EQ(chips, (QStringList{QStringLiteral("video.trim"), QStringLiteral("video.gif")}));
    // Keeping going hands the tool id and the output to the context, and the output replaces the
    // clip as the only file in the list.
    find<QAbstractButton>(QStringLiteral("keepGoing.video.gif"))->click();
    ASSERT_EQ(context.keptGoing.size(), 1);
    EXPECT_EQ(context.keptGoing.first(), std::pair(QStringLiteral("video.gif"), result.outputURL));
    ASSERT_EQ(context.fileList.size(), 1);
    EXPECT_EQ(context.fileList.first().url, result.outputURL);
}

// Extracting a video's sound makes a much smaller file that is no smaller version of the video: neither the
// hero nor a batch's figures may call that a saving.
TEST_F(JobStageTest, AToolThatMakesSomethingElseShowsNoSaving)
{
    build([] {
        JobStage::Spec spec;
        spec.tool = *ToolCatalog::tool(QStringLiteral("video.extractAudio"));
        return spec;
    }());
    const FileItem clip = file(QStringLiteral("clip.mp4"), 800);
    context.setFiles({clip});
    // Counted as a saving, 800 to 32 bytes would read "96% smaller"; the summary must stop after
    // the original size.
    runner->start({job(clip, {}, 32)});
    gates.last()->open();
    ASSERT_TRUE(waitForKey(QStringLiteral("hero:")));
    EXPECT_EQ(find<QWidget>(QStringLiteral("resultHero.summary"))->accessibleName(), "from " + Format::bytes(800));

    // Clears the finished job, so that the next files start from a stage without a result.
    runner->reset();
    const FileItem other = file(QStringLiteral("other.mp4"), 1200);
    context.setFiles({clip, other});
    runner->start({job(clip, {}, 32), job(other, {}, 48)});
    for (const auto &gate : gates)
        gate->open();
    ASSERT_TRUE(waitFor([&] { return runner->isFinished(); }));
    QStringList labels;
    for (const QueueFigure &figure : find<QueueCard>()->figures())
        labels << figure.label;
    // The labels are compared as a complete list, so an additional figure for the saving would
    // fail here.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Before"), QStringLiteral("After"), QStringLiteral("Took")}));
}

TEST_F(JobStageTest, AFailedSingleJobOffersTryAgainWhichResetsToThePreview)
{
    build();
    const FileItem clip = file(QStringLiteral("clip.mp4"), 800);
    context.setFiles({clip});
    // The size of 1 has no effect, because a job with an error fails instead of writing its
    // output.
    runner->start({job(clip, {}, 1, std::make_exception_ptr(ToolError(QStringLiteral("The file is damaged."))))});
    gates.last()->open();
    ASSERT_TRUE(waitForKey(QStringLiteral("failed:")));
    ASSERT_NE(find<FailedResult>(), nullptr);
    auto *retry = find<QPushButton>(QStringLiteral("failedResult.retry"));
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->text(), QStringLiteral("Try again"));
    retry->click();
    // Checked straight after the click without a wait: the retry empties the runner at once and
    // leaves the file list alone, which is why the preview of the same clip returns.
    EXPECT_TRUE(runner->items().isEmpty());
    EXPECT_EQ(stage->stateKey(), QStringLiteral("preview:") + clip.id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(context.fileList, QList<FileItem>{clip});
}

TEST_F(JobStageTest, ABatchTicksOneRowAtATimeAndAFailedRowCopiesItsReport)
{
    build();
    // The angle brackets in the second name show that the copied report keeps the name literally
    // and does not treat it as markup.
    const FileItem good = file(QStringLiteral("good.mp4"), 5000), bad = file(QStringLiteral("bad<b>.mp4"), 2000);
    context.setFiles({good, bad});
    QueueCard *idle = find<QueueCard>();
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->canRemove(1));
    // Emits the view's signal directly in place of a right click. The position is the middle of
    // row 1, which is how the card knows which file the menu is for.
    Q_EMIT idle->view()->customContextMenuRequested(idle->view()->visualRect(idle->view()->model()->index(1, 0)).center());
    auto *menu = idle->findChild<QMenu *>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Remove from the list"));
    menu->actions().first()->trigger();
    EXPECT_EQ(context.removals, QList<QList<QUuid>>{{bad.id}});
    menu->close();
    runner->start({job(good, {0.25}, 100),
                   job(bad, {}, 1, std::make_exception_ptr(ToolError(QStringLiteral("The file is damaged."))))});
    // first() must not be called on an empty list, hence the check before it. Comparing with ==
    // works because 0.25 is exact in binary.
    ASSERT_TRUE(waitFor([&] { return !runner->items().isEmpty() && runner->items().first().state.progress() == 0.25; }));
    // Fetched again, as starting the run may have replaced the idle card. The spies are attached
    // only now, so they count changes made during the run and not those from setting it up.
    QueueCard *card = find<QueueCard>();
    ASSERT_NE(card, nullptr);
    QSignalSpy resets(card->model(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(card->model(), &QAbstractItemModel::dataChanged);
    EXPECT_EQ(card->model()->row(0).state, JobState::running(0.25));
    EXPECT_EQ(card->figures().last().label, QStringLiteral("Done"));
    EXPECT_FALSE(card->canRemove(0));
    EXPECT_FALSE(card->canRemove(1)); // nothing is removed while the batch runs

    for (const auto &gate : gates)
        gate->open();
    ASSERT_TRUE(waitFor([&] { return runner->isFinished(); }));
    EXPECT_EQ(stage->stateKey(), QStringLiteral("queue"));
    // A reset would make the view rebuild all its rows. Each change must instead name the same
    // index as its first and last cell, meaning one row at a time.
    EXPECT_EQ(resets.size(), 0);
    for (const QList<QVariant> &change : changes)
        EXPECT_EQ(change.at(0).toModelIndex(), change.at(1).toModelIndex());

    ASSERT_TRUE(card->model()->row(1).state.isFailed());
    const QRect button = card->detailsButtonRect(1);
    ASSERT_FALSE(button.isEmpty());
    // Item views receive their mouse events on the viewport, and the button is a painted rectangle
    // in the row, not a widget of its own.
    QTest::mouseClick(card->view()->viewport(), Qt::LeftButton, {}, button.center());
    ASSERT_EQ(services.desktop.copiedTexts.size(), 1);
    const QStringList lines = services.desktop.copiedTexts.first().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Compress: Couldn't finish bad<b>.mp4"));
    EXPECT_EQ(lines[1], QStringLiteral("The file is damaged."));
    EXPECT_EQ(lines[2], "File: " + bad.url.toLocalFile() + " (" + Format::bytes(2000) + ")");
    EXPECT_EQ(lines[3], QSysInfo::prettyProductName());
    // Only the finished file counts: 5000 bytes and "1 file", without the 2000 bytes of the failed
    // one.
    EXPECT_EQ(card->figures().first(),
              (QueueFigure{QStringLiteral("Before"), Format::bytes(5000), QStringLiteral("1 file"), false}));
}

TEST_F(JobStageTest, ABatchEditorShowsUntilABatchRunsAndACustomResultGetsTheOutput)
{
    QList<std::pair<FileResult, QStringList>> built;
    build([&built] {
        JobStage::Spec spec;
        spec.editsBatch = true;
        spec.keepGoing = {QStringLiteral("video.trim")};
        spec.editor = [](QWidget *parent) { return new QWidget(parent); };
        spec.result = [&built](const FileResult &result, const FileItem &, const QList<Tool> &tools, QWidget *parent) {
            QStringList ids;
            // Records the tools as ids, so the test can check which ones the stage passes to a
            // custom result view.
            for (const Tool &tool : tools)
                ids << tool.id;
            built << std::pair(result, ids);
            return new QWidget(parent);
        };
        return spec;
    }());
    const FileItem a = file(QStringLiteral("a.mp4"), 10), b = file(QStringLiteral("b.mp4"), 20);
    context.setFiles({a, b});
    EXPECT_EQ(stage->stateKey(), QStringLiteral("editor"));
    runner->start({job(a, {}, 5), job(b, {}, 5)});
    EXPECT_EQ(stage->stateKey(), QStringLiteral("queue"));
    for (const auto &gate : gates)
        gate->open();
    ASSERT_TRUE(waitFor([&] { return runner->isFinished(); }));
    // A finished batch stays on the queue. The single entry in `built` at the end confirms that
    // the custom result was not made for it.
    EXPECT_EQ(stage->stateKey(), QStringLiteral("queue"));

    runner->reset();
    context.setFiles({a});
    EXPECT_EQ(stage->stateKey(), QStringLiteral("editor"));
    runner->start({job(a, {}, 7)});
    gates.last()->open();
    ASSERT_TRUE(waitForKey(QStringLiteral("result:")));
    ASSERT_EQ(built.size(), 1);
    EXPECT_EQ(built.first().first, runner->results().value(0));
    EXPECT_EQ(built.first().second, QStringList{QStringLiteral("video.trim")});
}

TEST_F(JobStageTest, DeleteClearsTheFilesOnlyWhileNoBatchRunsAnywhere)
{
    build();
    context.setFiles({file(QStringLiteral("a.mp4"), 1)});
    // The fixture's own runner is idle here, so the flag alone has to block the command. Further
    // down the flag is off and the running job alone has to block it.
    context.anyRunActive = true;
    stage->deleteCommand();
    EXPECT_EQ(context.clears, 0);
    context.anyRunActive = false;

    const FileItem only = context.fileList.first();
    runner->start({job(only, {}, 1)});
    stage->deleteCommand();
    EXPECT_EQ(context.clears, 0);
    gates.last()->open();
    ASSERT_TRUE(waitFor([&] { return !runner->isRunning(); }));

    stage->deleteCommand();
    EXPECT_EQ(context.clears, 1);
    // The files were cleared above, so dropping the finished job leaves nothing to show but the
    // prompt.
    runner->reset();
    EXPECT_EQ(stage->stateKey(), QStringLiteral("empty"));
    stage->deleteCommand(); // the empty prompt does not answer
    EXPECT_EQ(context.clears, 1);
}

TEST_F(JobStageTest, ManyStateChangesKeepTheChildCountBounded)
{
    build();
    const QList<FileItem> one{file(QStringLiteral("a.mp4"), 1)};
    const QList<FileItem> two{file(QStringLiteral("b.mp4"), 1), file(QStringLiteral("c.mp4"), 2)};
    qsizetype most = 0;
    // Steps through no file, one file and two files. The first three rounds visit each state once
    // and set the ceiling; the other 197 must stay within it, so a widget left behind at each
    // change would soon break the limit.
    for (int i = 0; i < 200; ++i) {
        context.setFiles(i % 3 == 0 ? QList<FileItem>{} : i % 3 == 1 ? one : two);
        // Widgets given to deleteLater() go only when this event is delivered. The loop never
        // returns to an event loop, so without this call the old views would still be counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const qsizetype children = stage->findChildren<QWidget *>().size();
        if (i < 3)
            most = std::max(most, children);
        else
            ASSERT_LE(children, most) << "after " << i << " changes";
    }
}

} // namespace
