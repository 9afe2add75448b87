/*
 * Covers what surrounds a run: which tools have a runner, how an intake or reset reaches batches
 * of other tools, and how finished runs feed the status, the recent files and the file-manager
 * tip. Scripted jobs stand in for real work; runToEnd() takes a batch to its finish, while a gate
 * keeps one running until the test opens it. The usual path is to select a tool, receive files,
 * run them and then report success. The sidebar, usage counts, watermark logo and HUD are checked
 * through the same model.
 */
#include "App/AI/ChatPdfModel.h"
#include "App/AI/MeetingNotesModel.h"
#include "App/AI/ReceiptsModel.h"
#include "App/AI/SummarizeModel.h"
#include "App/AI/TranscribeModel.h"
#include "App/AI/TranslateModel.h"
#include "App/AI/UpscaleModel.h"
#include "App/AI/VideoChaptersModel.h"
#include "App/QuickActions/QuickActionCenter.h"
#include "App/ToolModels/CompressModel.h"
#include "App/ToolModels/ExtractFramesModel.h"
#include "App/ToolModels/ImagesPdfModel.h"
#include "App/ToolModels/ResizeCropModel.h"
#include "App/ToolModels/SubtitlesModel.h"
#include "App/ToolModels/WatermarkModel.h"
#include "AppModelFixture.h"
#include "Model/ToolIds.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>

namespace {

using AppModelRuns = AppModelTest;

TEST_F(AppModelRuns, RunnersBelongToTheJobBasedToolsOnly)
{
    EXPECT_EQ(model->runner(QStringLiteral("ai.upscale")), model->toolModel<UpscaleModel>(ToolIds::aiUpscale)->runner());
    EXPECT_EQ(model->runner(QStringLiteral("ai.transcribe")), model->toolModel<TranscribeModel>(ToolIds::aiTranscribe)->runner());
    // Text tools, the empty id, a planned tool and an unknown id all give null, so callers of
    // runner() have to check for it.
    for (const char *none : {"ai.summarize", "ai.chatPdf", "", "pdf.sign", "video.unknown"})
        EXPECT_EQ(model->runner(QString::fromUtf8(none)), nullptr) << none;
}

TEST_F(AppModelRuns, AnyResetCancelsAnotherToolsBatchAndResetsTheTextModelsInOrder)
{
    QStringList order;
    // The slot captures only the pointer to the name, which stays valid because string literals
    // live as long as the program.
    const auto note = [&order](const char *name) { return [&order, name] { order.append(name); }; };
    QObject::connect(model->toolModel<TranslateModel>(ToolIds::aiTranslate), &TranslateModel::wasReset, note("translate"));
    QObject::connect(model->toolModel<SummarizeModel>(ToolIds::aiSummarize), &SummarizeModel::wasReset, note("summarize"));
    QObject::connect(model->toolModel<MeetingNotesModel>(ToolIds::aiMeetingNotes), &MeetingNotesModel::wasReset, note("meetingNotes"));
    QObject::connect(model->toolModel<VideoChaptersModel>(ToolIds::aiVideoChapters), &VideoChaptersModel::wasReset, note("videoChapters"));
    QObject::connect(model->toolModel<ReceiptsModel>(ToolIds::aiReceiptsToSheet), &ReceiptsModel::wasReset, note("receipts"));
    QObject::connect(model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf), &ChatPdfModel::wasReset, note("chatPdf"));

    selectTool(QStringLiteral("ai.upscale"));
    // This is not the open tool's runner, so its cancellation below can only come from a reset
    // that reaches all runners.
    JobRunner *other = model->runner(QStringLiteral("ai.removeBg"));
    // The gate keeps the batch running until the intake arrives; a batch that had ended would
    // leave nothing to cancel.
    auto gate = std::make_shared<Gate>();
    other->start(scriptedJobs({sourceItem("a.png", FileKind::image)}, {}, gate));
    ASSERT_TRUE(model->isAnyRunActive());
    EXPECT_FALSE(model->canAppendFiles());

    model->receive({png("x.png")}, false);
    EXPECT_TRUE(other->items().isEmpty());
    EXPECT_FALSE(other->isRunning());
    EXPECT_FALSE(model->isAnyRunActive());
    EXPECT_TRUE(model->canAppendFiles());
    // Comparing the whole list checks the order and also that each text model was reset exactly
    // once.
    EXPECT_EQ(order, (QStringList{"translate", "summarize", "meetingNotes", "videoChapters", "receipts", "chatPdf"}));
    // Opened last, so that a job still waiting at the gate can end.
    gate->open();
}

TEST_F(AppModelRuns, AnyRunFinishedTurnsTrueOnlyForTheFirstFinishedRunner)
{
    QSignalSpy finished(model.get(), &AppModel::anyRunFinishedChanged);
    runToEnd(*model->runner(QStringLiteral("ai.upscale")), {sourceItem("a.png", FileKind::image)});
    runToEnd(*model->runner(QStringLiteral("ai.blurFaces")), {sourceItem("b.png", FileKind::image)});
    EXPECT_TRUE(model->anyRunFinished());
    // The second finished runner leaves the value true, so only the first one is announced.
    EXPECT_EQ(finished.size(), 1);
    model->clearFiles(); // an empty list resets nothing
    model->receive({png("c.png")}, false);
    EXPECT_FALSE(model->anyRunFinished());
    // The second signal is the return to false, caused by the intake's reset.
    EXPECT_EQ(finished.size(), 2);
}

TEST_F(AppModelRuns, SelectingCountsAvailableToolsAndOpensTheirOptions)
{
    QSignalSpy counts(model.get(), &AppModel::toolUsageCountsChanged);
    selectTool(QStringLiteral("video.trim"));
    // Selecting the tool that is already open counts as another use.
    selectTool(QStringLiteral("video.trim"));
    EXPECT_EQ(model->toolUsageCounts().value(QStringLiteral("video.trim")), 2);
    EXPECT_TRUE(model->inspectorVisible());
    EXPECT_TRUE(model->isInTool());

    selectTool(QStringLiteral("pdf.sign")); // planned
    EXPECT_EQ(model->selectedToolID(), QStringLiteral("pdf.sign"));
    EXPECT_FALSE(model->inspectorVisible());
    EXPECT_FALSE(model->toolUsageCounts().contains(QStringLiteral("pdf.sign")));
    // Two signals for the two selections of video.trim; the planned tool can be opened but is not
    // counted.
    EXPECT_EQ(counts.size(), 2);
    EXPECT_FALSE(model->canAppendFiles());

    // An unknown id can be set, but it resolves to no tool, so the model does not count as being
    // in one.
    model->setSelectedToolID(QStringLiteral("no.such.tool"));
    EXPECT_FALSE(model->selectedTool());
    EXPECT_FALSE(model->isInTool());

    model->setSearchPresented(true);
    // Jumping closes the search and opens the category's first tool.
    model->jump(ToolCategory::pdf);
    EXPECT_FALSE(model->isSearchPresented());
    EXPECT_EQ(model->selectedToolID(), QStringLiteral("pdf.pages"));

    model->receive({pdf("a.pdf")}, false);
    model->setScannedFolder(QUrl::fromLocalFile(root()));
    model->goHome();
    EXPECT_TRUE(model->selectedToolID().isEmpty());
    EXPECT_TRUE(model->files().isEmpty());
    EXPECT_TRUE(model->scannedFolder().isEmpty());
    EXPECT_FALSE(model->inspectorVisible());
}

TEST_F(AppModelRuns, SidebarFollowsTheSelectionUntilTheUserTogglesACategory)
{
    // With nothing selected, the video category is the one expanded.
    EXPECT_TRUE(model->isSidebarExpanded(ToolCategory::video));
    EXPECT_FALSE(model->isSidebarExpanded(ToolCategory::pdf));
    model->receive({pdf("a.pdf")}, false); // opens the first PDF tool
    EXPECT_EQ(model->sidebarPrimaryCategory(), ToolCategory::pdf);
    // The category was open because it followed the selection, so this toggle closes it. From then
    // on the user's choice holds, and selecting another PDF tool does not reopen it.
    model->toggleSidebarCategory(ToolCategory::pdf);
    selectTool(QStringLiteral("pdf.ocr"));
    EXPECT_FALSE(model->isSidebarExpanded(ToolCategory::pdf));
    // The user's choice applies to that one category; images still follow the selection.
    selectTool(QStringLiteral("image.resize"));
    EXPECT_TRUE(model->isSidebarExpanded(ToolCategory::images));

    // The PDF category lists five tools plus the selected seventh, whatever their use.
    model->setToolUsageCounts([] { return QHash<QString, qint64>(); });
    model->setSelectedToolID(QStringLiteral("pdf.watermark"));
    EXPECT_EQ(model->sidebarTools(ToolCategory::pdf).size(), 6);
    // Seven tools less the five listed and the selected one leaves one hidden.
    EXPECT_EQ(model->sidebarHiddenCount(ToolCategory::pdf), 1);
    model->showAllTools(ToolCategory::pdf);
    EXPECT_EQ(model->sidebarTools(ToolCategory::pdf).size(), 7);
    EXPECT_EQ(model->sidebarHiddenCount(ToolCategory::pdf), 0);
}

TEST_F(AppModelRuns, StatusFollowsTheSelectedToolsRunner)
{
    selectTool(QStringLiteral("ai.upscale"));
    model->receive({png("a.png"), png("b.png"), png("c.png")}, false);
    EXPECT_EQ(model->selectedJobRunner(), model->toolModel<UpscaleModel>(ToolIds::aiUpscale)->runner());
    EXPECT_FALSE(model->resultStatus());
    // The last argument holds the positions of the jobs that fail: b.png fails, so two of three
    // are done.
    runToEnd(*model->toolModel<UpscaleModel>(ToolIds::aiUpscale)->runner(), model->files(), {1});
    EXPECT_TRUE(model->showsFinishedRun());
    EXPECT_FALSE(model->showsResult());
    ASSERT_TRUE(model->resultStatus());
    EXPECT_EQ(*model->resultStatus(), (ResultStatus{"2 of 3 done", QStringLiteral("1 needs attention")}));

    // The failed file leaves both the list and the runner's items, so the status is worked out
    // again over two. The run itself stays finished, with no reset.
    model->removeFailedFiles(model->toolModel<UpscaleModel>(ToolIds::aiUpscale)->runner());
    EXPECT_EQ(listedNames(), (QStringList{"a.png", "c.png"}));
    EXPECT_EQ(model->resultStatus()->title, QStringLiteral("2 of 2 done"));
    QSignalSpy filesChanged(model.get(), &AppModel::filesChanged);
    // No failed file is left, so a second call must not announce a change.
    model->removeFailedFiles(model->toolModel<UpscaleModel>(ToolIds::aiUpscale)->runner());
    EXPECT_EQ(filesChanged.size(), 0);

    model->setSelectedToolID(QStringLiteral("video.subtitles"));
    // runner() does know a runner for this tool, but selectedJobRunner() leaves it out, and so
    // there is no status.
    EXPECT_EQ(model->selectedJobRunner(), nullptr);
    EXPECT_FALSE(model->resultStatus());
}

TEST_F(AppModelRuns, FailedFilesOfARunningBatchStayListed)
{
    selectTool(QStringLiteral("ai.upscale"));
    model->receive({png("a.png"), png("b.png")}, false);
    JobRunner *runner = model->toolModel<UpscaleModel>(ToolIds::aiUpscale)->runner();
    auto gate = std::make_shared<Gate>();
    // The first job fails at once and the second waits at the gate, which gives a batch that has a
    // failure while it is still running.
    QList<JobPtr> jobs{std::make_shared<ScriptedJob>(model->files().at(0), true),
                       std::make_shared<ScriptedJob>(model->files().at(1), false, gate)};
    runner->start(jobs);
    ASSERT_TRUE(QTest::qWaitFor([runner] { return runner->failureCount() == 1; }, 10'000));
    // Has no effect during a run: the files and the runner's items both stay until the batch has
    // finished.
    model->removeFailedFiles(runner);
    EXPECT_EQ(listedNames(), (QStringList{"a.png", "b.png"}));
    EXPECT_EQ(runner->items().size(), 2);
    gate->open();
    ASSERT_TRUE(QTest::qWaitFor([runner] { return runner->isFinished(); }, 10'000));
    model->removeFailedFiles(runner);
    EXPECT_EQ(listedNames(), QStringList{"b.png"});
}

TEST_F(AppModelRuns, FinishedOutputsBecomeRecentsAndTheTipIsDecidedOnce)
{
    QSignalSpy tip(model.get(), &AppModel::showFileManagerTipChanged);
    model->noteSuccessfulJob(); // no tool selected: nothing
    selectTool(QStringLiteral("ai.upscale"));
    model->receive({png("a.png"), png("b.png"), png("c.png")}, false);
    // All three positions are listed as failing, so the run finishes without a single output.
    runToEnd(*model->toolModel<UpscaleModel>(ToolIds::aiUpscale)->runner(), model->files(), {0, 1, 2});
    model->noteSuccessfulJob(); // every item failed: nothing recorded, nothing decided
    EXPECT_TRUE(model->recents().isEmpty());
    EXPECT_EQ(tip.size(), 0);

    // The new intake resets the runner, which clears the failed run before the next one starts.
    model->receive({png("a.png"), png("b.png"), png("c.png")}, false);
    runToEnd(*model->toolModel<UpscaleModel>(ToolIds::aiUpscale)->runner(), model->files(), {1});
    model->noteSuccessfulJob();
    // b.png failed and is left out; the others are recorded in the order of the batch.
    ASSERT_EQ(model->recents().size(), 2);
    EXPECT_EQ(model->recents().at(0).sourceName, QStringLiteral("a.png"));
    EXPECT_EQ(model->recents().at(1).sourceName, QStringLiteral("c.png"));
    EXPECT_EQ(model->recents().at(0).toolID, QStringLiteral("ai.upscale"));
    EXPECT_TRUE(model->showFileManagerTip());
    model->noteSuccessfulJob(); // the same outputs again: replaced, not added
    EXPECT_EQ(model->recents().size(), 2);
    EXPECT_EQ(tip.size(), 1);
    // The recents are also written to the settings, so loading them from there gives the same
    // list.
    EXPECT_EQ(RecentFiles::load(*settings), model->recents());
}

TEST_F(AppModelRuns, TheTipStaysHiddenOnceDismissedOrWhileTheIntegrationIsOn)
{
    struct Case {
        const char *name;
        bool dismissed;
        bool integrationOn;
    };
    for (const Case &c : {Case{"dismissed", true, false}, Case{"integration on", false, true}}) {
        // Each case has its own settings file, so neither the recents nor the tip's state carries
        // over. The store is declared before the model that refers to it and is therefore
        // destroyed after it.
        Settings store(path(QStringLiteral("%1.ini").arg(c.name)));
        store.setValue(Settings::fileManagerTipShownKey(), c.dismissed);
        // The callback refers to the loop's current case, which outlives the model made here.
        AppModel fresh(store, std::make_unique<Updater>(), probes.environment([&c] { return c.integrationOn; }));
        fresh.select(*ToolCatalog::tool(QStringLiteral("ai.upscale")));
        fresh.receive({png("a.png")}, false);
        runToEnd(*fresh.toolModel<UpscaleModel>(ToolIds::aiUpscale)->runner(), fresh.files());
        fresh.noteSuccessfulJob();
        // The output is still recorded; only the tip is held back.
        EXPECT_EQ(fresh.recents().size(), 1) << c.name;
        EXPECT_FALSE(fresh.showFileManagerTip()) << c.name;
    }
}

TEST_F(AppModelRuns, AQuickActionRecordsItsOwnOutputs)
{
    selectTool(QStringLiteral("ai.upscale"));
    model->receive({png("a.png")}, false);
    // This run is never reported through noteSuccessfulJob(), so its output must not turn up among
    // the recents below.
    runToEnd(*model->toolModel<UpscaleModel>(ToolIds::aiUpscale)->runner(), model->files());

    const FileItem source = *FileItem::fromUrl(file("movie.mov"));
    const QuickActionOutput output{source, FileResult{QUrl::fromLocalFile(path("out/movie.mp4")), 99}};
    // The hook is given the tool id and outputs directly. The entry is filed under video.compress
    // although ai.upscale is the open tool.
    model->quickActions()->onSuccess()(QStringLiteral("video.compress"), {output});
    ASSERT_EQ(model->recents().size(), 1);
    EXPECT_EQ(model->recents().first().toolID, QStringLiteral("video.compress"));
    EXPECT_EQ(model->recents().first().source, source.url);
    EXPECT_EQ(model->recents().first().outputBytes, 99);
    EXPECT_TRUE(model->showFileManagerTip());

    // The hook outlives the model harmlessly.
    const QuickActionCenter::SuccessHook hook = model->quickActions()->onSuccess();
    model.reset();
    hook(QStringLiteral("video.compress"), {output});
}

TEST_F(AppModelRuns, ARecentResultReopensItsOutputOrElseItsSource)
{
    const QUrl source = png("source.png");
    const QUrl output = png("output.png");
    const RecentFile entry{"source.png", source, output, "image.convert", 3, QDateTime::currentDateTimeUtc()};
    selectTool(QStringLiteral("ai.upscale"));
    model->openRecent(entry);
    ASSERT_EQ(model->files().size(), 1);
    EXPECT_EQ(model->files().first().url, output);
    // The entry itself does not change. With its output gone from disk, the same call falls back
    // to the source.
    ASSERT_TRUE(QFile::remove(output.toLocalFile()));
    model->openRecent(entry);
    ASSERT_EQ(model->files().size(), 1);
    EXPECT_EQ(model->files().first().url, source);
}

TEST_F(AppModelRuns, EveryJobBasedToolHasItsOwnRunner)
{
    EXPECT_EQ(model->runner(QStringLiteral("video.frames")), model->toolModel<ExtractFramesModel>(ToolIds::videoFrames)->runner());
    EXPECT_EQ(model->runner(QStringLiteral("video.resize")), model->toolModel<ResizeCropModel>(ToolIds::videoResize)->runner());
    EXPECT_EQ(model->runner(QStringLiteral("pdf.imagesToPdf")), model->toolModel<ImagesPdfModel>(ToolIds::pdfImagesToPdf)->runner());
    EXPECT_EQ(model->runner(QStringLiteral("video.subtitles")), model->toolModel<SubtitlesModel>(ToolIds::videoSubtitles)->runner());
    // A set of pointers counts a runner shared by two tools once, so sharing would lower the
    // total. Adding or removing a built tool with a runner of its own changes the expected number.
    QSet<JobRunner *> runners;
    for (const Tool &tool : ToolCatalog::builtTools()) {
        if (JobRunner *runner = model->runner(tool.id))
            runners.insert(runner);
    }
    EXPECT_EQ(runners.size(), 34);
}

TEST_F(AppModelRuns, AnIntakeCancelsTheBatchOfAToolThatIsNotOpen)
{
    selectTool(QStringLiteral("image.resize"));
    JobRunner *compress = model->toolModel<CompressModel>(ToolIds::videoCompress)->runner();
    auto gate = std::make_shared<Gate>();
    // The gate keeps both jobs from finishing, so the batch is certain to be running when the
    // intake comes.
    compress->start(scriptedJobs({sourceItem("a.mp4"), sourceItem("b.mp4")}, {}, gate));
    ASSERT_TRUE(compress->isRunning());
    model->receive({png("x.png")}, false);
    EXPECT_TRUE(compress->items().isEmpty());
    EXPECT_FALSE(compress->isRunning());
    gate->open();
}

TEST_F(AppModelRuns, ADroppedImageBecomesTheVideoWatermarksLogoUntilHome)
{
    // A real image is needed because the logo is decoded; the fixture's png() writes only the file
    // signature, which would leave the logo null.
    QImage logo(8, 4, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    // QImage::save() does not create missing folders, and no fixture file has been written yet to
    // make this one.
    ASSERT_TRUE(QDir().mkpath(path("in")));
    ASSERT_TRUE(logo.save(path("in/logo.png")));
    selectTool(QStringLiteral("video.watermark"));
    // Hidden first, to show that taking a logo opens the options even though no file is listed.
    model->setInspectorVisible(false);
    model->receive({QUrl::fromLocalFile(path("in/logo.png"))}, false);
    EXPECT_FALSE(model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->logoImage().isNull());
    EXPECT_TRUE(model->inspectorVisible());
    EXPECT_TRUE(model->files().isEmpty());

    model->receive({file("v.mp4")}, false);
    model->clearFiles(); // the video watermark keeps its logo
    EXPECT_FALSE(model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->logoImage().isNull());
    // Going home drops the logo, which clearing the files did not.
    model->goHome();
    EXPECT_TRUE(model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->logoImage().isNull());
}

// Counts in an integer owned by the test, because the HUD itself is handed over to the model.
class CountingHud final : public QuickActionHud {
public:
    explicit CountingHud(int &observed) : m_observed(observed) {}
    void observe() override { ++m_observed; }

private:
    int &m_observed;
};

TEST_F(AppModelRuns, TheHudIsMadeAndObservedOnce)
{
    // Without a factory the result is null, and that result is not kept: the call after the
    // factory is set does make a HUD.
    EXPECT_EQ(model->ensureQuickActionHUD(), nullptr);
    int made = 0;
    int observed = 0;
    model->setQuickActionHudFactory([&](QuickActionCenter &center) -> std::unique_ptr<QuickActionHud> {
        EXPECT_EQ(&center, model->quickActions());
        ++made;
        return std::make_unique<CountingHud>(observed);
    });
    // The first call makes the HUD and starts its observing; the next returns the same object
    // without doing either again.
    QuickActionHud *first = model->ensureQuickActionHUD();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(model->ensureQuickActionHUD(), first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(observed, 1);
    EXPECT_FALSE(model->updater()->canCheckForUpdates());
}

} // namespace
