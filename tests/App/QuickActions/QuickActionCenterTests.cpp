/*
 * Drives a QuickActionCenter through whole requests with scripted jobs and checks what it reports:
 * the HUD, the waiting count, the finished panels and the success callback. The fixture's job
 * maker looks up a gate by the name of a request's first file, so a test calls hold() before run()
 * and opens the gate when that request may finish. Results arrive through the Qt event loop, which
 * is why the tests poll with qWaitFor instead of reading state straight after opening a gate.
 */
#include "App/QuickActions/QuickActionCenter.h"
#include "Engine/JobRunner.h"

#include "App/AppTestJobs.h"
#include "Support/TestSandbox.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Phase = QuickActionHUDModel::Phase;

/// A centre whose jobs are scripted: sources named "fail…" fail, and every job waits at the gate of its
/// request while one is set.
class QuickActionCenterTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        center = std::make_unique<QuickActionCenter>(outputPolicy(), QuickActionTiming{10, 300, 300});
        // Called by run() to see whether there is anything to do, and again when a waiting request
        // gets its turn. Each call is logged before the empty check, so a refused request still
        // counts in made.
        center->setJobMaker([this](QuickAction action, const QList<FileItem> &files) {
            made.append(action);
            if (files.isEmpty() || vanished.contains(files.first().displayName()))
                return QList<JobPtr>();
            // A merge is one job for every file, as the real one.
            const QList<FileItem> sources = action == QuickAction::mergePdfs ? QList<FileItem>{files.first()} : files;
            // Holds positions in sources, not in files, so a merge fails only if the name of its
            // first file starts with "fail".
            QSet<int> failing;
            for (int i = 0; i < sources.size(); ++i) {
                if (sources[i].displayName().startsWith(QLatin1String("fail")))
                    failing.insert(i);
            }
            // With no gate held for that name, value() yields a null pointer and the jobs run
            // straight through.
            return scriptedJobs(sources, failing, gates.value(files.first().displayName()));
        });
        center->setOnSuccess([this](const QString &toolId, const QList<QuickActionOutput> &outputs) {
            successes.append({toolId, outputs});
        });
    }
    void TearDown() override
    {
        // Some tests leave a gate closed, so the held ones are opened before the centre goes; no
        // job is then left waiting while it is destroyed. The base clean-up comes last, once the
        // centre is gone.
        for (const auto &gate : std::as_const(gates))
            gate->open();
        center.reset();
        TestSandbox::TearDown();
    }

    FileItem file(const QString &name, qint64 bytes = 100) const
    {
        return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/sources/") + name), FileKind::video,
                        bytes);
    }
    // Must come before run(), since the job maker looks the gate up while building. Holding a name
    // twice replaces the map's entry, and TearDown() then opens the newer gate alone.
    std::shared_ptr<Gate> hold(const QString &firstName)
    {
        auto gate = std::make_shared<Gate>();
        gates.insert(firstName, gate);
        return gate;
    }
    // Waits for the requests, not for the display: panels and the HUD may still linger when this
    // returns true. Gives false after 10 seconds.
    bool waitUntilIdleRunner() const
    {
        return QTest::qWaitFor([this] { return !center->activity() && center->waitingCount() == 0
                                                   && !center->runner()->isRunning(); },
                               10'000);
    }
    /// Runs until the request of `name` has ended.
    bool waitForEnd() const
    {
        // Ends on success and failure alike, and leaves the finished panel or HUD there to be
        // inspected.
        return QTest::qWaitFor([this] { return !center->activity(); }, 10'000);
    }

    std::unique_ptr<QuickActionCenter> center;
    QHash<QString, std::shared_ptr<Gate>> gates;
    // Compared with a request's first file on each build, so adding a name while the request waits
    // makes its second build come back empty.
    QStringList vanished;
    QList<QuickAction> made;
    QList<std::pair<QString, QList<QuickActionOutput>>> successes;
};

TEST_F(QuickActionCenterTest, TheSubtitlesActionAndRequestsWithoutJobsChangeNothing)
{
    QSignalSpy hud(center.get(), &QuickActionCenter::hudChanged);
    EXPECT_FALSE(center->run(QuickAction::addSubtitles, {file("a.mov")}));
    EXPECT_FALSE(center->run(QuickAction::compressVideo, {}));
    // The one build is the empty compressVideo request; addSubtitles is turned away before the job
    // maker is asked.
    EXPECT_TRUE(made.size() == 1) << "the subtitles action builds nothing";
    EXPECT_EQ(hud.size(), 0);
    EXPECT_TRUE(center->isIdle());

    // Keeps its own job maker, which builds nothing for a merge of a single PDF.
    QuickActionCenter real(outputPolicy());
    EXPECT_FALSE(real.run(QuickAction::mergePdfs, {file("one.pdf")}));
    EXPECT_TRUE(real.isIdle());
}

TEST_F(QuickActionCenterTest, RunsOneRequestAtATimeAndLetsTheFinishedOneLinger)
{
    auto first = hold(QStringLiteral("a.mov"));
    auto second = hold(QStringLiteral("b.mov"));
    ASSERT_TRUE(center->run(QuickAction::compressVideo, {file("a.mov")}));
    ASSERT_TRUE(center->run(QuickAction::convertToMP4, {file("b.mov")}));
    ASSERT_TRUE(center->run(QuickAction::makeGif, {file("c.mov")}));
    EXPECT_EQ(center->waitingCount(), 2);
    ASSERT_TRUE(center->hud());
    EXPECT_EQ(center->hud()->headline, QStringLiteral("Compressing 1 file\u2026"));
    ASSERT_TRUE(center->activity());
    EXPECT_EQ(center->activity()->file.displayName(), QStringLiteral("a.mov"));
    EXPECT_EQ(center->activity()->count, 1);
    EXPECT_FALSE(center->activity()->isFinished());

    first->open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return center->waitingCount() == 1; }, 10'000));
    // The second request's running HUD replaces the first's done HUD at once; the first lingers as a panel.
    EXPECT_EQ(center->hud()->headline, QStringLiteral("Converting 1 file\u2026"));
    ASSERT_EQ(center->finishedPanels().size(), 1);
    const QuickActionCenter::Activity panel = center->finishedPanels().first();
    EXPECT_EQ(panel.action, QuickAction::compressVideo);
    EXPECT_EQ(panel.beforeBytes, 100);
    EXPECT_EQ(panel.afterBytes, 3);
    EXPECT_EQ(panel.outputs.size(), 1);
    ASSERT_EQ(successes.size(), 1);
    EXPECT_EQ(successes.first().first, QStringLiteral("video.compress"));

    second->open();
    ASSERT_TRUE(waitUntilIdleRunner());
    // Three builds at run() and two more when b.mov and c.mov start; a.mov started at once and was
    // built a single time.
    EXPECT_EQ(made, (QList<QuickAction>{QuickAction::compressVideo, QuickAction::convertToMP4, QuickAction::makeGif,
                                        QuickAction::convertToMP4, QuickAction::makeGif}))
        << "each waiting request is built again when its turn comes, in arrival order";
    EXPECT_EQ(center->waitingCount(), 0);
    // Every panel goes on its own after its linger, then the HUD clears.
    ASSERT_TRUE(QTest::qWaitFor([this] { return center->isIdle(); }, 10'000));
    EXPECT_FALSE(center->hud());
}

TEST_F(QuickActionCenterTest, APartialFailureIsDoneWithItsFailuresCounted)
{
    ASSERT_TRUE(center->run(QuickAction::compressVideo, {file("a.mov", 1000), file("fail.mov", 50), file("c.mov", 200)}));
    ASSERT_TRUE(waitForEnd());
    ASSERT_TRUE(center->hud());
    EXPECT_EQ(center->hud()->headline, QStringLiteral("2 files ready"));
    EXPECT_EQ(center->hud()->phase, Phase::done);
    ASSERT_EQ(center->finishedPanels().size(), 1);
    const QuickActionCenter::Activity &panel = center->finishedPanels().first();
    // 1000 + 200: the 50 bytes of the failed file are left out, while count still covers all
    // three.
    EXPECT_EQ(panel.beforeBytes, 1200);
    EXPECT_EQ(panel.outputs.size(), 2);
    EXPECT_EQ(panel.failedCount, 1);
    EXPECT_EQ(panel.count, 3);
}

TEST_F(QuickActionCenterTest, WhenEveryJobFailsTheFailedHudShowsAndClears)
{
    ASSERT_TRUE(center->run(QuickAction::compressVideo, {file("fail1.mov"), file("fail2.mov")}));
    ASSERT_TRUE(waitForEnd());
    ASSERT_TRUE(center->hud());
    EXPECT_EQ(center->hud()->phase, Phase::failed);
    EXPECT_EQ(center->hud()->detail, QuickActionCenter::failureDetail());
    EXPECT_TRUE(center->finishedPanels().isEmpty());
    EXPECT_TRUE(successes.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !center->hud(); }, 10'000));
    EXPECT_FALSE(center->activity());
    EXPECT_TRUE(center->isIdle());
}

TEST_F(QuickActionCenterTest, ACancelShowsNoFailureAndTheNextWaitingRequestStarts)
{
    // This gate stays shut until TearDown(), so the request can end only through cancel().
    hold(QStringLiteral("a.mov"));
    auto next = hold(QStringLiteral("b.mov"));
    QList<Phase> phases;
    // Records each phase as it is shown, because a failure HUD that the next request replaced at
    // once would be missed by a check at the end.
    QObject::connect(center.get(), &QuickActionCenter::hudChanged, center.get(), [this, &phases] {
        if (center->hud())
            phases.append(center->hud()->phase);
    });
    ASSERT_TRUE(center->run(QuickAction::compressVideo, {file("a.mov")}));
    ASSERT_TRUE(center->run(QuickAction::compressVideo, {file("b.mov")}));
    ASSERT_TRUE(center->run(QuickAction::compressVideo, {file("c.mov")}));
    center->cancel();
    ASSERT_TRUE(QTest::qWaitFor([this] { return center->activity() && center->activity()->file.displayName() == "b.mov"; },
                                10'000));
    EXPECT_FALSE(phases.contains(Phase::failed));
    EXPECT_EQ(center->waitingCount(), 1);
    EXPECT_TRUE(center->finishedPanels().isEmpty());
    next->open();
    ASSERT_TRUE(waitUntilIdleRunner());
}

TEST_F(QuickActionCenterTest, AMergeCountsOneJobAndWeighsEveryFile)
{
    ASSERT_TRUE(center->run(QuickAction::mergePdfs, {file("a.pdf", 100), file("b.pdf", 200), file("c.pdf", 300)}));
    EXPECT_EQ(center->hud()->headline, QStringLiteral("Merging 1 file\u2026"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(center->hud()->headline, QStringLiteral("1 file ready"));
    ASSERT_EQ(center->finishedPanels().size(), 1);
    // 100 + 200 + 300. The sum has to come from the request's files, as the scripted job is given
    // a.pdf alone.
    EXPECT_EQ(center->finishedPanels().first().beforeBytes, 600);
}

TEST_F(QuickActionCenterTest, AWaitingRequestThatNoLongerBuildsJobsIsSkipped)
{
    auto first = hold(QStringLiteral("a.mov"));
    ASSERT_TRUE(center->run(QuickAction::compressVideo, {file("a.mov")}));
    ASSERT_TRUE(center->run(QuickAction::compressVideo, {file("gone.mov")}));
    ASSERT_TRUE(center->run(QuickAction::compressVideo, {file("c.mov")}));
    // Added after run(), which would otherwise have found no jobs and refused the request instead
    // of queueing it.
    vanished.append(QStringLiteral("gone.mov"));
    first->open();
    // Two successes for three requests: a.mov and c.mov. The skipped one reports nothing and does
    // not stop the queue.
    ASSERT_TRUE(QTest::qWaitFor([this] { return successes.size() == 2; }, 10'000));
    EXPECT_EQ(successes.last().second.first().source.displayName(), QStringLiteral("c.mov"));
    EXPECT_EQ(center->waitingCount(), 0);
}

TEST_F(QuickActionCenterTest, ARequestStartedSoonAfterAFinishKeepsItsRunningHud)
{
    // A new centre has none of the callbacks from SetUp(), so it needs its own job maker. That one
    // calls first() directly, so requests in this test must hold at least one file.
    center = std::make_unique<QuickActionCenter>(outputPolicy(), QuickActionTiming{10, 1, 1});
    center->setJobMaker([this](QuickAction, const QList<FileItem> &files) {
        return scriptedJobs(files, {}, gates.value(files.first().displayName()));
    });
    auto first = hold(QStringLiteral("a.mov"));
    // Kept shut so that the second request is still running when the HUD is read.
    hold(QStringLiteral("b.mov"));
    ASSERT_TRUE(center->run(QuickAction::compressVideo, {file("a.mov")}));
    ASSERT_TRUE(center->run(QuickAction::compressVideo, {file("b.mov")}));
    first->open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return center->waitingCount() == 0; }, 10'000));
    // Many times the first request's 1-ms dismissal: it was cancelled by the start of the second.
    QTest::qWait(50);
    ASSERT_TRUE(center->hud());
    EXPECT_EQ(center->hud()->phase, Phase::running);
}

TEST_F(QuickActionCenterTest, ShowRevealsTheOutputsOnly)
{
    QList<QList<QUrl>> revealed;
    center->setReveal([&revealed](const QList<QUrl> &files) { revealed.append(files); });
    // An activity without outputs must not reach the callback at all; a call with an empty list
    // would also leave an entry in revealed.
    QuickActionCenter::Activity activity;
    center->show(activity);
    EXPECT_TRUE(revealed.isEmpty());
    activity.outputs = {QUrl::fromLocalFile(QStringLiteral("/out/a.mp4"))};
    center->show(activity);
    EXPECT_EQ(revealed, QList<QList<QUrl>>{activity.outputs});
}

} // namespace
