/*
 * Runs the player controller against a real clip of about two seconds, and against a missing and a
 * broken file. The player works on a thread of its own, so its frames, states and seeks are
 * awaited with qWaitFor, while what the controller decides itself, such as the playhead after a
 * scrub, is checked at once. Tests that judge pictures attach a FrameWatcher right after making
 * the controller and read the time of the last frame it received. Tests end with tearDown(), which
 * lets the player go.
 */
#include "UI/Components/HeroPlayerController.h"

#include "UI/Components/HeroPlayerBackend.h"

#include "Support/MediaFixtures.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QUrl clip() { return QUrl::fromLocalFile(MediaFixtures::h264WithAudio()); }

/// The latest valid frame a player sends to its view, as its owner's view would paint it.
struct FrameWatcher {
    std::shared_ptr<QVideoSink> sink = HeroPlayerController::newView();
    QVideoFrame latest;
    explicit FrameWatcher(HeroPlayerController &controller)
    {
        controller.setView(sink);
        // Invalid frames are skipped, so a frame that only clears the view does not wipe out the
        // last picture. The lambda captures `this`, so a watcher has to stay where it was made.
        QObject::connect(sink.get(), &QVideoSink::videoFrameChanged, [this](const QVideoFrame &frame) {
            if (frame.isValid())
                latest = frame;
        });
    }
    // Frame times are in microseconds: 1,500,000 becomes 1.5. A frame without a time reports -1,
    // which lands just below zero and so does not satisfy a wait for a later time.
    double seconds() const { return latest.startTime() / 1e6; }
};

/// The positions the player was asked to seek to (it reports each at once).
QList<qint64> seeksAskedOf(const QSignalSpy &positions)
{
    // Positions are in milliseconds, so a seek to 1.5 s appears as 1500.
    QList<qint64> asked;
    for (const QList<QVariant> &arguments : positions)
        asked.append(arguments.first().toLongLong());
    return asked;
}

TEST(HeroPlayerController, AGivenDurationBelowAMillisecondIsReplacedByTheFilesLength)
{
    // NaN is tried as well because every ordering comparison with it is false, so a plain "less
    // than" check would let it through.
    for (const double given : {0.0, -1.0, std::nan("")}) {
        HeroPlayerController controller(clip(), given);
        // The minimum stands in until the file's own length is known, which the wait below allows
        // ten seconds for.
        EXPECT_DOUBLE_EQ(controller.duration(), HeroPlayerController::minimumDuration) << given;
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(controller.duration() - 2.0) < 0.1; }, 10000));
        controller.tearDown();
    }
}

TEST(HeroPlayerController, OpensTheFileAtOnceAndShowsItsFirstFramePausedBeforePlay)
{
    HeroPlayerController controller(clip(), 2.0);
    EXPECT_EQ(controller.source(), clip());
    FrameWatcher frames(controller); // as the owner attaches its view, right after making it
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.latest.isValid(); }, 10000)) << "no frame before play";
    EXPECT_LT(frames.seconds(), 0.2);
    EXPECT_FALSE(controller.isPlaying());
    // The player reports its state from its own thread, which may come just after the frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.playbackState() == QMediaPlayer::PausedState; }, 5000))
        << controller.playbackState();
    // Checked again after the player has reported its state, to show that the report does not
    // switch the controller to playing.
    EXPECT_FALSE(controller.isPlaying());
    controller.tearDown();
}

TEST(HeroPlayerController, SeeksAskedForWhileTheFileOpensAreHeldAndOnlyTheNewestIsMade)
{
    HeroPlayerController controller(clip(), 2.0);
    FrameWatcher frames(controller);
    // Set up before the first scrub, so no position is missed.
    QSignalSpy positions(&controller, &HeroPlayerController::playerPositionChanged);
    // The three scrubs follow each other without returning to the event loop, so they arrive while
    // the file is still opening. The first two must be replaced, not queued: 500 and 1000 may not
    // appear among the positions, while 1500 must.
    for (const double seconds : {0.5, 1.0, 1.5}) {
        controller.scrub(seconds);
        EXPECT_DOUBLE_EQ(controller.playhead(), seconds) << "the playhead moves at once";
    }
    EXPECT_FALSE(controller.isSettled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.isSettled() && frames.seconds() > 1.4; }, 10000));
    EXPECT_NEAR(frames.seconds(), 1.5, 0.2);
    EXPECT_FALSE(seeksAskedOf(positions).contains(500));
    EXPECT_FALSE(seeksAskedOf(positions).contains(1000));
    EXPECT_TRUE(seeksAskedOf(positions).contains(1500));
    controller.tearDown();
}

TEST(HeroPlayerController, DraggingThePlayheadAfterTheEndShowsTheLastPlaceWithoutAnError)
{
    HeroPlayerController controller(clip(), 2.0);
    FrameWatcher frames(controller);
    controller.togglePlay();
    // Playing turns false by itself at the end of the clip, so the drag below starts from a player
    // that has run out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.isPlaying(); }, 10000));
    // A pointer moving along the track: each seek comes while the one before is still being shown.
    for (int step = 1; step <= 9; ++step) {
        // Goes from 0.2 to 1.8 s in nine steps, stopping short of the end at 2.0.
        controller.scrub(step * 0.2);
        // About one screen refresh at 60 Hz. It also lets events run, so seeks really go out
        // between the steps instead of piling up in one go.
        QTest::qWait(16);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.isSettled() && std::abs(frames.seconds() - 1.8) < 0.2; },
                                10000))
        << "last frame shown at " << frames.seconds() << " s";
    EXPECT_DOUBLE_EQ(controller.playhead(), 1.8);
    EXPECT_EQ(controller.errorString(), QString());
    controller.tearDown();
}

TEST(HeroPlayerController, ScrubbingWhilePlayingPausesOnTheFrameAsked)
{
    HeroPlayerController controller(clip(), 2.0);
    FrameWatcher frames(controller);
    controller.togglePlay();
    // Lets playback pass 0.3 s first, so the scrub to 0.2 has to go backwards and a frame left
    // over from playing can be told from the one asked for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.playhead() > 0.3; }, 10000));
    controller.scrub(0.2);
    EXPECT_FALSE(controller.isPlaying());
    EXPECT_DOUBLE_EQ(controller.playhead(), 0.2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.isSettled(); }, 10000));
    // A separate wait from the one above, since the frame travels to the view on its own and may
    // come after the controller has settled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.seconds() < 0.5; }, 10000));
    EXPECT_NEAR(frames.seconds(), 0.2, 0.2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.playbackState() == QMediaPlayer::PausedState; }, 5000))
        << controller.playbackState();
    controller.tearDown();
}

TEST(HeroPlayerController, ScrubHoldsThePlayheadInsideTheFileAndPauses)
{
    // The file does not exist, so only the given length of 10 can set the limits: 12 is held to
    // 10, -3 and NaN go to 0, and 4.5 stays as it is.
    HeroPlayerController controller(QUrl::fromLocalFile(QStringLiteral("/nowhere/gone.mp4")), 10);
    const struct {
        double to, expected;
    } cases[] = {{12, 10}, {-3, 0}, {4.5, 4.5}, {std::nan(""), 0}};
    for (const auto &c : cases) {
        controller.scrub(c.to);
        EXPECT_DOUBLE_EQ(controller.playhead(), c.expected) << c.to;
        EXPECT_FALSE(controller.isPlaying());
    }
    controller.tearDown();
    controller.tearDown(); // harmless
    EXPECT_FALSE(controller.isPlaying());
}

TEST(HeroPlayerController, PlaysToTheEndThenStopsWithThePlayheadAtTheEnd)
{
    HeroPlayerController controller(clip(), 2.0);
    controller.togglePlay();
    EXPECT_TRUE(controller.isPlaying());
    // Seeing the playhead leave zero first shows that the stop awaited next comes after real
    // playback, not from a start that failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.playhead() > 0; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.isPlaying(); }, 10000));
    EXPECT_DOUBLE_EQ(controller.playhead(), controller.duration());

    controller.togglePlay(); // at the end: starts again from the beginning
    EXPECT_TRUE(controller.isPlaying());
    // An upper bound instead of an exact zero, which leaves room for playback to have moved on
    // already.
    EXPECT_LT(controller.playhead(), 1.0);
    controller.togglePlay();
    EXPECT_FALSE(controller.isPlaying());
    controller.tearDown();
}

TEST(HeroPlayerController, LettingGoAtAnyStageEndsThePlayersOwnThread)
{
    enum class Stage { opening, pausedOnFirstFrame, playing };
    for (const Stage stage : {Stage::opening, Stage::pausedOnFirstFrame, Stage::playing}) {
        SCOPED_TRACE(int(stage));
        // Players of earlier tests may still be letting their files go.
        ASSERT_TRUE(QTest::qWaitFor([] { return HeroPlayerBackend::runningThreads() == 0; }, 10000));
        // Held by pointer so that it can be destroyed inside the loop body, with the thread count
        // watched afterwards while the view's sink still exists.
        auto controller = std::make_unique<HeroPlayerController>(clip(), 2.0);
        FrameWatcher frames(*controller);
        // The count covers all players in the process, so expecting exactly one relies on the wait
        // for zero above.
        EXPECT_EQ(HeroPlayerBackend::runningThreads(), 1);
        // The opening stage skips both waits, so the controller is torn down while the file may
        // still be loading.
        if (stage != Stage::opening) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return frames.latest.isValid(); }, 10000));
        }
        if (stage == Stage::playing) {
            controller->togglePlay();
            ASSERT_TRUE(QTest::qWaitFor([&] { return controller->playhead() > 0.2; }, 10000));
        }
        controller->tearDown();
        controller.reset();
        // Awaited and not checked at once, because the thread may need a moment to let the file go
        // after the controller is gone.
        EXPECT_TRUE(QTest::qWaitFor([] { return HeroPlayerBackend::runningThreads() == 0; }, 10000));
    }
}

TEST(HeroPlayerController, AFileThePlayerCannotPlayStopsPlaying)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.mp4"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Bytes without any MP4 structure, so the file exists and can be read but holds nothing to
    // play. Closing it writes them out before the player opens it.
    file.write(QByteArray(4096, 'x'));
    file.close();
    HeroPlayerController controller(QUrl::fromLocalFile(path), 5);
    controller.togglePlay();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.isPlaying(); }, 10000));
    controller.tearDown();
}

} // namespace
