/*
 * Checks the video and audio trim models: what they start with, when they signal a change, how
 * they treat a new file, and what a run exports. For video, much of the work is on the predicted
 * mode, which some range sets settle at once and others get from a delayed look-up on a worker
 * thread. Those tests call prepare, then setOptions, then updateMode, and swap in a probe that can
 * hold the look-up until the test lets it go. The last tests use real media, to check the built-in
 * look-up and the length and name of the exported files.
 */
#include "App/ToolModels/AudioTrimModel.h"
#include "App/ToolModels/TrimModel.h"
#include "BatchModelChecks.h"
#include "Support/ExportFixtures.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

using namespace BatchModelChecks;

namespace {

using Mode = VideoTrimmer::Mode;

// Without a path the item comes from absentFile, enough for tests that never read media. The
// duration is set by hand, and nullopt plays a file whose length is not known yet. Two calls give
// two different files to the models, even with equal arguments, so a test that means the same file
// must keep the item.
FileItem video(std::optional<double> seconds, const QString &path = {})
{
    FileItem file = path.isEmpty() ? absentFile(QStringLiteral("clip.mp4")) : existingFile(path);
    file.durationSeconds = seconds;
    return file;
}

// Every segment gets a fresh id, so two calls with the same spans do not yield the same segments.
// Keep the returned value where the same options are needed twice.
TrimOptions ranges(TrimMode mode, const QList<std::pair<double, double>> &spans)
{
    TrimOptions options;
    options.mode = mode;
    for (const auto &[start, end] : spans)
        options.segments.append(TrimSegment{QUuid::createUuid(), start, end});
    return options;
}

/// A stand-in for the key-frame look-up that counts its calls and keeps the ranges it was asked about; it
/// answers `reencode` unless told otherwise, and waits at `gate` when one is set. Any thread.
struct LookUpProbe {
    std::atomic<int> calls{0};
    // Written after the gate opens, so it tells whether the cancel came before or during the wait.
    std::atomic<bool> sawCancel{false};
    // Guards lastRanges, which the look-up writes on its own thread; the other results are
    // atomics.
    QMutex mutex;
    QList<TimeRange> lastRanges;
    // Not owned. Set it before the first look-up can start, and release it once per look-up, or
    // the worker stays blocked.
    QSemaphore *gate = nullptr;

    // The returned function captures this, so the probe has to exist for as long as a look-up may
    // run.
    TrimModel::ModeLookup lookup()
    {
        return [this](const QList<TimeRange> &kept, const QString &, const CancelToken &cancel) {
            {
                QMutexLocker lock(&mutex);
                lastRanges = kept;
            }
            // Counted after the ranges are stored and before the wait, so a test that sees calls
            // reach 1 knows the look-up has begun and has not yet answered.
            ++calls;
            if (gate)
                gate->acquire();
            sawCancel = cancel.isCancelled();
            return Mode::reencode;
        };
    }
};

TEST(TrimModels, StartEmptyWithTheirOwnRunners)
{
    TrimModel trim;
    EXPECT_EQ(trim.options().mode, TrimMode::keep);
    EXPECT_TRUE(trim.options().segments.isEmpty());
    EXPECT_FALSE(trim.activeSegmentID().has_value());
    EXPECT_FALSE(trim.predictedMode().has_value());
    // A runner that is a child of its model is deleted along with it by Qt.
    EXPECT_EQ(trim.runner()->parent(), &trim);

    AudioTrimModel audio;
    EXPECT_EQ(audio.options().mode, TrimMode::keep);
    EXPECT_TRUE(audio.options().segments.isEmpty());
    EXPECT_EQ(audio.format(), AudioTrimFormat::m4a);
    EXPECT_EQ(audio.mp3Preset(), Mp3Preset::vbrHigh);
    EXPECT_FALSE(audio.activeSegmentID().has_value());
    EXPECT_EQ(audio.runner()->parent(), &audio);
}

TEST(TrimModels, AnnounceOnlyValuesThatDiffer)
{
    TrimModel trim;
    AudioTrimModel audio;
    // Built once, because a second call to ranges would carry new segment ids and the repeated
    // write would no longer be the same value.
    const TrimOptions edited = ranges(TrimMode::remove, {{1, 2}});
    const QUuid segment = QUuid::createUuid();
    struct Case {
        const char *name;
        QObject *model;
        const char *signal;
        std::function<void()> write;
    };
    const QList<Case> cases{
        {"trim options", &trim, SIGNAL(optionsChanged()), [&] { trim.setOptions(edited); }},
        {"trim segment", &trim, SIGNAL(activeSegmentIDChanged()), [&] { trim.setActiveSegmentID(segment); }},
        {"audio options", &audio, SIGNAL(optionsChanged()), [&] { audio.setOptions(edited); }},
        {"audio segment", &audio, SIGNAL(activeSegmentIDChanged()), [&] { audio.setActiveSegmentID(segment); }},
        {"audio format", &audio, SIGNAL(formatChanged()), [&] { audio.setFormat(AudioTrimFormat::mp3); }},
        {"audio preset", &audio, SIGNAL(mp3PresetChanged()), [&] { audio.setMp3Preset(Mp3Preset::cbr192); }},
    };
    for (const Case &c : cases) {
        QSignalSpy spy(c.model, c.signal);
        // The first write differs from the starting value and must signal; the second repeats it
        // and must not. A count of 1 therefore covers both halves of the rule.
        c.write();
        c.write();
        EXPECT_EQ(spy.count(), 1) << c.name;
    }
}

TEST(TrimModel, ANewFileGetsOneActiveWholeLengthSegmentAndAnImmediatePrediction)
{
    TrimModel model;
    LookUpProbe probe;
    model.setModeLookup(probe.lookup());
    const FileItem file = video(60);

    model.prepare(file);

    ASSERT_EQ(model.options().segments.size(), 1);
    // Copied out so that its id can still be compared after the options have been replaced.
    const TrimSegment whole = model.options().segments.first();
    EXPECT_EQ(whole.start, 0.0);
    EXPECT_EQ(whole.end, 60.0);
    EXPECT_EQ(model.options().mode, TrimMode::keep);
    EXPECT_EQ(model.activeSegmentID(), whole.id);
    EXPECT_EQ(model.predictedMode(), Mode::passthrough);

    // The same file again keeps what the user marked.
    const TrimOptions marked = ranges(TrimMode::remove, {{5, 6}});
    model.setOptions(marked);
    model.prepare(file);
    EXPECT_EQ(model.options(), marked);

    // Forgetting the file makes the next preparation start over, even for the same file.
    model.prepare(std::nullopt);
    // Passing nullopt leaves the marked options in place; only the next prepare with a file
    // replaces them.
    EXPECT_EQ(model.options(), marked);
    model.prepare(file);
    ASSERT_EQ(model.options().segments.size(), 1);
    EXPECT_EQ(model.options().mode, TrimMode::keep);
    EXPECT_NE(model.options().segments.first().id, whole.id);

    // Another file without a duration: nothing marked, nothing predicted; its duration arriving later adds
    // the whole-length segment.
    FileItem unprobed = video(std::nullopt);
    model.prepare(unprobed);
    EXPECT_TRUE(model.options().segments.isEmpty());
    EXPECT_FALSE(model.activeSegmentID().has_value());
    EXPECT_FALSE(model.predictedMode().has_value());
    unprobed.durationSeconds = 12;
    model.prepare(unprobed);
    ASSERT_EQ(model.options().segments.size(), 1);
    EXPECT_EQ(model.options().segments.first().end, 12.0);
    EXPECT_EQ(model.predictedMode(), Mode::passthrough);
    // Every prediction above was for one range starting at zero, which the model answers without a
    // look-up.
    EXPECT_EQ(probe.calls, 0);
}

struct InstantCase {
    const char *name;
    TrimOptions options;
    Mode expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const InstantCase &c, std::ostream *os)
{
    *os << c.name;
}

class TrimInstantPrediction : public ::testing::TestWithParam<InstantCase> {};

// The prediction is read straight after updateMode, with no turn of the event loop, so only an
// answer given within that call can pass.
TEST_P(TrimInstantPrediction, NeedsNoFileAccess)
{
    TrimModel model;
    LookUpProbe probe;
    model.setModeLookup(probe.lookup());
    const FileItem file = video(60);
    model.prepare(file);
    // Start from the opposite answer so the assertion below cannot pass by leaving the value alone.
    if (GetParam().expected == Mode::passthrough) {
        model.setOptions(ranges(TrimMode::remove, {{0, 60}}));
        model.updateMode(file);
        ASSERT_EQ(model.predictedMode(), Mode::reencode);
    }
    model.setOptions(GetParam().options);
    model.updateMode(file);
    EXPECT_EQ(model.predictedMode(), GetParam().expected);
}

// The 60-second clip decides what is left. Removing 40 to 60 keeps 0 to 40, one range from the
// start, so passthrough; removing 20 to 30 keeps 0 to 20 and 30 to 60, two ranges, so reencode.
// The gap from 10 to 10.0005 is half a millisecond and counts as touching, which makes it one
// range from 0 to 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrimInstantPrediction,
    ::testing::Values(InstantCase{"wholeClipRemoved", ranges(TrimMode::remove, {{0, 60}}), Mode::reencode},
                      InstantCase{"zeroLength", ranges(TrimMode::keep, {{5, 5}}), Mode::reencode},
                      InstantCase{"holeInTheMiddle", ranges(TrimMode::remove, {{20, 30}}), Mode::reencode},
                      InstantCase{"twoApart", ranges(TrimMode::keep, {{0, 10}, {20, 30}}), Mode::reencode},
                      InstantCase{"touchingFromStart", ranges(TrimMode::keep, {{0, 10}, {10.0005, 20}}),
                                  Mode::passthrough},
                      InstantCase{"tailRemoved", ranges(TrimMode::remove, {{40, 60}}), Mode::passthrough}),
    [](const ::testing::TestParamInfo<InstantCase> &info) { return std::string(info.param.name); });

TEST(TrimModel, EditsInQuickSuccessionMakeOneLookUpForTheLastRanges)
{
    TrimModel model;
    LookUpProbe probe;
    model.setModeLookup(probe.lookup());
    const FileItem file = video(60);
    model.prepare(file);
    ASSERT_EQ(model.predictedMode(), Mode::passthrough);

    // Five edits without the event loop turning in between: well inside the delay.
    for (double start : {10.0, 11.0, 12.0, 13.0, 14.0}) {
        model.setOptions(ranges(TrimMode::keep, {{start, 20}}));
        model.updateMode(file);
    }
    // The earlier prediction stays visible until the look-up answers. The probe answers reencode,
    // so the change waited for next can only come from it.
    EXPECT_EQ(model.predictedMode(), Mode::passthrough);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.predictedMode() == Mode::reencode; }));

    EXPECT_EQ(probe.calls, 1);
    QMutexLocker lock(&probe.mutex);
    // Only the fifth edit, 14 to 20, reaches the look-up.
    EXPECT_EQ(probe.lastRanges, (QList<TimeRange>{{14, 20}}));
}

TEST(TrimModel, ALookUpOvertakenByAnInstantAnswerIsCancelledAndDropped)
{
    TrimModel model;
    LookUpProbe probe;
    QSemaphore gate;
    probe.gate = &gate;
    model.setModeLookup(probe.lookup());
    const FileItem file = video(60);
    model.prepare(file);

    model.setOptions(ranges(TrimMode::keep, {{10, 20}}));
    model.updateMode(file);
    // Waits until the worker is held at the gate; editing sooner could replace the look-up before
    // it had begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.calls == 1; }));

    // The handle is dragged back to the start while the key frames are being read.
    model.setOptions(ranges(TrimMode::keep, {{0, 20}}));
    model.updateMode(file);
    EXPECT_EQ(model.predictedMode(), Mode::passthrough);

    // The gate must open before waitForDone, which would otherwise wait forever for a worker that
    // is itself waiting.
    gate.release();
    BackgroundWork::lane(BackgroundWork::Lane::light).waitForDone();
    // Gives a result queued for this thread the chance to arrive. Without it the last check could
    // pass merely because the late answer had not been delivered yet.
    QCoreApplication::processEvents();
    EXPECT_TRUE(probe.sawCancel);
    EXPECT_EQ(model.predictedMode(), Mode::passthrough);
}

TEST(TrimModel, ALookUpPendingForTheLastFileNeverLandsOnTheNextOne)
{
    TrimModel model;
    LookUpProbe probe;
    QSemaphore gate;
    probe.gate = &gate;
    model.setModeLookup(probe.lookup());
    const FileItem first = video(60);
    model.prepare(first);
    model.setOptions(ranges(TrimMode::keep, {{10, 20}}));
    model.updateMode(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.calls == 1; }));

    // The next file has no duration and so no prediction of its own; a late reencode from the
    // first file would show up as a value.
    model.prepare(video(std::nullopt));
    gate.release();
    BackgroundWork::lane(BackgroundWork::Lane::light).waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.predictedMode().has_value());
}

class TrimKeyFrames : public TestSandbox {};

TEST_F(TrimKeyFrames, ARangeFromAKeyFrameIsCopiedAndOneBetweenKeyFramesIsReencoded)
{
    const QString path = this->path(QStringLiteral("keyframes-every-2s.mp4"));
    ExportFixtures::ClipSpec spec;
    spec.seconds = 24;
    // 50 frames at 25 fps put a key frame every 2 seconds, so 10.0 falls on one and 10.5 lies
    // between those at 10 and 12.
    spec.keyFrameInterval = 50; // 25 fps
    ASSERT_TRUE(ExportFixtures::makeClip(path, spec));
    const FileItem file = video(24, path);

    TrimModel model;
    // No probe is set here, so the model's own look-up reads the clip. Preparing predicts
    // passthrough, which means each wait below needs a real change of answer.
    model.prepare(file);
    model.setOptions(ranges(TrimMode::keep, {{10.5, 20}}));
    model.updateMode(file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.predictedMode() == Mode::reencode; }));

    model.setOptions(ranges(TrimMode::keep, {{10.0, 20}}));
    model.updateMode(file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.predictedMode() == Mode::passthrough; }));
}

TEST(AudioTrimModel, AnotherFileStartsOverButKeepsTheFormat)
{
    AudioTrimModel model;
    // Format and preset are set before any file is prepared, so the checks at the end show that
    // they survive three preparations.
    model.setFormat(AudioTrimFormat::mp3);
    model.setMp3Preset(Mp3Preset::cbr128);
    model.prepare(video(30));
    model.setOptions(ranges(TrimMode::remove, {{1, 2}, {5, 6}}));

    model.prepare(video(30));
    model.prepare(video(30)); // a second file with the same length is still another file
    ASSERT_EQ(model.options().segments.size(), 1);
    EXPECT_EQ(model.options().mode, TrimMode::keep);
    EXPECT_EQ(model.options().segments.first().end, 30.0);
    EXPECT_EQ(model.activeSegmentID(), model.options().segments.first().id);
    EXPECT_EQ(model.format(), AudioTrimFormat::mp3);
    EXPECT_EQ(model.mp3Preset(), Mp3Preset::cbr128);
}

class TrimModelRuns : public TestSandbox {};

TEST_F(TrimModelRuns, EachExportsItsFileWithTheSettingsItStartedWith)
{
    TrimModel trim;
    const FileItem clip = video(2, MediaFixtures::h264WithAudio());
    trim.prepare(clip);
    trim.setOptions(ranges(TrimMode::keep, {{0.5, 1.5}}));
    trim.start(clip);
    // Changed after the start on purpose: the export must still last 1.5 - 0.5 = 1 second, not the
    // 2 seconds of this wider range.
    trim.setOptions(ranges(TrimMode::keep, {{0, 2}}));
    trim.start(clip); // ignored: the batch runs
    ASSERT_EQ(trim.runner()->items().size(), 1);
    EXPECT_EQ(trim.runner()->items().first().source, clip);

    AudioTrimModel audio;
    const FileItem tone = video(1, MediaFixtures::sineWav());
    audio.prepare(tone);
    audio.setFormat(AudioTrimFormat::mp3);
    // Removing the first half of a one-second tone leaves 0.5 seconds, the length checked at the
    // end.
    audio.setOptions(ranges(TrimMode::remove, {{0, 0.5}}));
    audio.start(tone);
    // The run has already begun as mp3, so the output name must still end in .mp3.
    audio.setFormat(AudioTrimFormat::m4a);

    ASSERT_TRUE(waitUntilFinished(*trim.runner()));
    const QString trimmed = singleOutput(*trim.runner());
    ASSERT_FALSE(trimmed.isEmpty());
    EXPECT_TRUE(QFileInfo(trimmed).fileName().endsWith(QStringLiteral("h264-audio trimmed.mp4")));
    EXPECT_NEAR(ExportFixtures::formatDuration(trimmed), 1.0, 0.1);

    ASSERT_TRUE(waitUntilFinished(*audio.runner()));
    const QString cut = singleOutput(*audio.runner());
    ASSERT_FALSE(cut.isEmpty());
    EXPECT_TRUE(QFileInfo(cut).fileName().endsWith(QStringLiteral("sine trimmed.mp3")));
    EXPECT_NEAR(ExportFixtures::formatDuration(cut), 0.5, 0.1);
}

} // namespace
