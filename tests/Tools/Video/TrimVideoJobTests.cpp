/*
 * Cuts generated clips with the trim job and checks the written files through ffmpeg tools. The
 * central question is which way a cut is made: VideoTrimmer picks a fast copy when the kept part
 * is one range starting at the beginning or at a key frame, and re-encodes otherwise. Tests ask
 * for that choice directly, then run the job, which writes into a staging folder of the fixture.
 * The rest covers the key frame scan, replaced outputs, refusals, failed exports and cancelling,
 * with the staging folder expected to be empty after a failure.
 */
#include "Tools/Video/Trim/TrimVideoJob.h"

#include "Engine/FileSystemError.h"
#include "Engine/ToolError.h"
#include "Tools/Video/Trim/VideoTrimmer.h"
#include "Support/ExportFixtures.h"
#include "Support/ExternalTools.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The tolerance for lengths: the clips run at 25 frames a second, so a cut may be off by 0.04 s.
constexpr double oneFrame = 1.0 / 25.0;

// Without a duration the job has to read the length from the file itself; with one it can work out
// the kept ranges before opening it.
FileItem itemFor(const QString &path, std::optional<double> duration = std::nullopt)
{
    FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(path), FileKind::video, QFileInfo(path).size());
    item.durationSeconds = duration;
    return item;
}

// The ranges are in seconds and go in as given, so out-of-range marks reach the job unchanged.
TrimOptions options(TrimMode mode, const QList<std::pair<double, double>> &ranges)
{
    TrimOptions trim;
    trim.mode = mode;
    for (const auto &[start, end] : ranges)
        trim.segments.append(TrimSegment{QUuid::createUuid(), start, end});
    return trim;
}

class TrimTest : public TestSandbox {
protected:
    // Safe to call repeatedly: an existing folder is left as it is, with its files, so tests also
    // use this to look at what a job left behind.
    QString staging()
    {
        const QString folder = path(QStringLiteral("staging"));
        QDir().mkpath(folder);
        return folder;
    }

    /// Runs the job and returns the sentence of its ToolError, or an empty string when it succeeded.
    QString failureOf(const TrimVideoJob &job)
    {
        // Only ToolError is turned into a sentence. An exception of an unrelated type leaves this
        // method and fails the test.
        try {
            job.run(QUrl::fromLocalFile(staging()), {}, CancelToken());
        } catch (const ToolError &error) {
            return error.userMessage();
        }
        return {};
    }
};

// --- The two ways of cutting, checked on the written file.

struct TrimCase {
    // A struct of the same name exists in the tests of the trim options; the unnamed namespace
    // keeps the two apart. The expected way of cutting is listed beside the length, so a right
    // length reached the wrong way still fails.
    const char *name;
    TrimMode mode;
    QList<std::pair<double, double>> ranges;
    VideoTrimmer::Mode expectedMode;
    double expectedSeconds;
};

class TrimCases : public TrimTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(TrimCases, CutsToTheKeptLengthKeepingAudioAndOrientation)
{
    // 2 s at 25 fps with key frames at 0 s and 1 s, marked as a portrait recording.
    const QString source = path(QStringLiteral("Holiday.mov"));
    ASSERT_TRUE(ExportFixtures::makeClip(source));
    // Marks the clip in place, so this has to come before its rotation is read and before the job
    // opens it.
    ASSERT_TRUE(ExportFixtures::markRotated90(source));
    const int sourceRotation = ExportFixtures::rotation(source);

    const TrimCase &param = GetParam();
    const TrimOptions trim = options(param.mode, param.ranges);
    // Asks for the decision on its own, before the job makes its own choice, so a failure shows
    // whether the choice or the cut was wrong.
    EXPECT_EQ(VideoTrimmer::mode(trim.keptRanges(2.0), source), param.expectedMode);

    std::vector<double> reports;
    const TrimVideoJob job(itemFor(source, 2.0), trim);
    const JobOutput output = job.run(QUrl::fromLocalFile(staging()),
                                     [&](double value) { reports.push_back(value); }, CancelToken());

    const QString written = output.url.toLocalFile();
    EXPECT_EQ(QFileInfo(written).fileName(), QStringLiteral("Holiday trimmed.mp4"));
    EXPECT_EQ(output.byteSize, QFileInfo(written).size());
    EXPECT_NEAR(ExportFixtures::streamDuration(written, QStringLiteral("video")), param.expectedSeconds, oneFrame);
    EXPECT_NEAR(ExportFixtures::streamDuration(written, QStringLiteral("audio")), param.expectedSeconds, oneFrame);
    // Sound and picture both start at 0: the cut keeps them together.
    EXPECT_NEAR(ExportFixtures::streamStart(written, QStringLiteral("audio")), 0.0, 0.025);
    // The picture has to start within a millisecond of 0. The sound is allowed 0.025 s, still less
    // than one picture's length.
    EXPECT_NEAR(ExportFixtures::streamStart(written, QStringLiteral("video")), 0.0, 1e-3);
    EXPECT_EQ(ExportFixtures::rotation(written), sourceRotation);
    // Every picture decodes: a copy never loses a reference frame at its cut.
    EXPECT_TRUE(ExportFixtures::decodeErrors(written).isEmpty()) << ExportFixtures::decodeErrors(written).toStdString();
    // Stops here when nothing was reported, since back() on an empty vector is undefined.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 1.0);
}

// A copy needs one kept range that begins at 0 or at the key frame at 1 s. Removing 0 to 1 leaves
// 1 to 2 and can be copied; removing 0 to 0.7 leaves 0.7 to 2, which is 1.3 s starting between key
// frames. Removing 0.5 to 1 leaves two ranges, 0.5 + 1 = 1.5 s, and they have to be joined by
// re-encoding.
INSTANTIATE_TEST_SUITE_P(
    Trim, TrimCases,
    ::testing::Values(
        TrimCase{"keepFromStart", TrimMode::keep, {{0, 1.2}}, VideoTrimmer::Mode::passthrough, 1.2},
        TrimCase{"keepFromKeyFrame", TrimMode::keep, {{1.0, 1.6}}, VideoTrimmer::Mode::passthrough, 0.6},
        TrimCase{"keepBetweenKeyFrames", TrimMode::keep, {{0.5, 1.5}}, VideoTrimmer::Mode::reencode, 1.0},
        TrimCase{"keepTwoRanges", TrimMode::keep, {{0, 0.4}, {1.0, 1.6}}, VideoTrimmer::Mode::reencode, 1.0},
        TrimCase{"removeMiddle", TrimMode::remove, {{0.5, 1.0}}, VideoTrimmer::Mode::reencode, 1.5},
        TrimCase{"removeHeadUpToKeyFrame", TrimMode::remove, {{0, 1.0}}, VideoTrimmer::Mode::passthrough, 1.0},
        TrimCase{"removeHeadOffKeyFrame", TrimMode::remove, {{0, 0.7}}, VideoTrimmer::Mode::reencode, 1.3}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TrimTest, KeyFrameScanStartsAtTheKeyFrameBeforeAndStopsAtTheFirstSamplePastTheLimit)
{
    const QString source = path(QStringLiteral("clip.mp4"));
    ExportFixtures::ClipSpec spec;
    spec.seconds = 2;
    // Counted in frames: 10 / 25 gives a key frame every 0.4 s.
    spec.keyFrameInterval = 10; // key frames at 0, 0.4, 0.8, 1.2, 1.6 s
    ASSERT_TRUE(ExportFixtures::makeClip(source, spec));
    const CancelToken cancel;

    // The next key frame, at 0.8, is past the limit of 0.5, so the scan ends with two.
    const QList<double> times = VideoTrimmer::keyframeTimes(source, 0, 0.5, cancel);
    ASSERT_EQ(times.size(), 2);
    EXPECT_NEAR(times.at(0), 0.0, 1e-3);
    EXPECT_NEAR(times.at(1), 0.4, 1e-3);
    // A limit beyond the 2 s of the clip is allowed and finds all five key frames.
    EXPECT_EQ(VideoTrimmer::keyframeTimes(source, 0, 10, cancel).size(), 5);
    // Reading starts at the key frame at or before the start, not at the top of the file.
    const QList<double> fromMiddle = VideoTrimmer::keyframeTimes(source, 1.3, 1.5, cancel);
    ASSERT_FALSE(fromMiddle.isEmpty());
    EXPECT_NEAR(fromMiddle.first(), 1.2, 1e-3);
    for (double time : fromMiddle)
        EXPECT_GT(time, 1.2 - 1e-3);

    EXPECT_EQ(VideoTrimmer::mode({{0.8, 1.5}}, source, cancel), VideoTrimmer::Mode::passthrough);
    // 1.19 is 0.01 s before the key frame at 1.2, less than one picture, and still counts as being
    // on it. 0.9 lies 0.1 s after one and 0.3 s before the next, so it has to be re-encoded.
    EXPECT_EQ(VideoTrimmer::mode({{1.19, 1.5}}, source, cancel), VideoTrimmer::Mode::passthrough);
    EXPECT_EQ(VideoTrimmer::mode({{0.9, 1.5}}, source, cancel), VideoTrimmer::Mode::reencode);
}

TEST_F(TrimTest, AFiredTokenStopsTheKeyFrameScan)
{
    const QString source = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(ExportFixtures::makeClip(source));
    CancelToken cancel;
    // Fired before the scan begins. The range starts at 1.0, not at 0, so that choosing the way of
    // cutting really depends on key frames.
    cancel.cancel();
    EXPECT_THROW(VideoTrimmer::keyframeTimes(source, 1.0, 1.5, cancel), Cancelled);
    // Not taken for a file without key frames: the job stops instead of cutting.
    EXPECT_THROW(VideoTrimmer::mode({{1.0, 1.5}}, source, cancel), Cancelled);
}

TEST_F(TrimTest, UnreadableKeyFramesMeanReencode)
{
    const QString notMedia = writeFile(QStringLiteral("notes.mp4"), "plain text");
    // When no key frame can be found, re-encoding is chosen, because it does not depend on where
    // they are.
    EXPECT_EQ(VideoTrimmer::mode({{1.0, 2.0}}, notMedia), VideoTrimmer::Mode::reencode);
    // A start of 0.0005 s counts as the beginning of the file, where no key frame is looked up, so
    // unreadable content does not change the answer. That the file is a video at all is checked
    // later, by the trim.
    EXPECT_EQ(VideoTrimmer::mode({{0.0005, 2.0}}, notMedia), VideoTrimmer::Mode::passthrough);
}

// Cinepak cannot be copied into MPEG-4: even a cut from the start is re-encoded, and the trim says so.
TEST_F(TrimTest, APictureMpeg4CannotHoldIsCutByReencoding)
{
    const QString source = path(QStringLiteral("tree.avi"));
    // The picture comes from ffmpeg's own test generator, so no sample file is needed.
    ASSERT_TRUE(ExternalTools::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                       QStringLiteral("testsrc2=size=160x120:rate=25:duration=2"),
                                       QStringLiteral("-c:v"), QStringLiteral("cinepak"), source}));
    const TrimOptions trim = options(TrimMode::keep, {{0, 1.2}});
    EXPECT_EQ(VideoTrimmer::mode(trim.keptRanges(2.0), source), VideoTrimmer::Mode::reencode);
    const QString written =
        TrimVideoJob(itemFor(source, 2.0), trim).run(QUrl::fromLocalFile(staging()), {}, CancelToken()).url.toLocalFile();
    // H.264 in the result shows that the picture was encoded anew and not copied from Cinepak.
    EXPECT_EQ(ExportFixtures::codecName(written, QStringLiteral("video")), QStringLiteral("h264"));
    EXPECT_NEAR(ExportFixtures::streamDuration(written, QStringLiteral("video")), 1.2, oneFrame);
}

TEST_F(TrimTest, VideoWithoutSoundGivesASilentTrim)
{
    const QString source = path(QStringLiteral("silent.mp4"));
    ExportFixtures::ClipSpec spec;
    spec.audioTracks = 0;
    ASSERT_TRUE(ExportFixtures::makeClip(source, spec));
    // No duration is given, so the job reads it from the file. Two ranges force the re-encoding
    // path, which has to join 0.6 + 0.4 = 1.0 s without an audio track.
    const TrimVideoJob job(itemFor(source), options(TrimMode::keep, {{0.3, 0.9}, {1.1, 1.5}}));
    const JobOutput output = job.run(QUrl::fromLocalFile(staging()), {}, CancelToken());
    EXPECT_EQ(ExportFixtures::streamCount(output.url.toLocalFile(), QStringLiteral("audio")), 0);
    EXPECT_NEAR(ExportFixtures::streamDuration(output.url.toLocalFile(), QStringLiteral("video")), 1.0, oneFrame);
}

TEST_F(TrimTest, AnOldOutputOfTheSameNameIsReplaced)
{
    const QString source = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(ExportFixtures::makeClip(source));
    // staging() has to create the folder first, or the old file below could not be opened for
    // writing.
    const QString old = QDir(staging()).filePath(QStringLiteral("clip trimmed.mp4"));
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();

    const TrimVideoJob job(itemFor(source), options(TrimMode::keep, {{0, 1}}));
    const JobOutput output = job.run(QUrl::fromLocalFile(staging()), {}, CancelToken());
    EXPECT_EQ(output.url.toLocalFile(), old);
    // The old content was three letters of text, so a video stream of 1 s shows that it was
    // replaced.
    EXPECT_NEAR(ExportFixtures::streamDuration(old, QStringLiteral("video")), 1.0, oneFrame);
}

TEST_F(TrimTest, NothingKeptIsRefusedBeforeAnyExport)
{
    const QString source = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(ExportFixtures::makeClip(source));
    const QString sentence = QStringLiteral("Choose at least one part of the clip to keep.");
    EXPECT_EQ(failureOf(TrimVideoJob(itemFor(source), options(TrimMode::keep, {}))), sentence);
    // The mark from −1 to 5 is clamped to the clip and covers all of it, so removing it leaves as
    // little as keeping nothing does.
    EXPECT_EQ(failureOf(TrimVideoJob(itemFor(source), options(TrimMode::remove, {{-1, 5}}))), sentence);
    // A duration that cannot be read is the file's fault, not the marks'.
    const QString notMedia = writeFile(QStringLiteral("notes.mp4"), "plain text");
    // Removing nothing would keep the whole clip, so the refusal can only come from the length
    // that could not be read.
    EXPECT_EQ(failureOf(TrimVideoJob(itemFor(notMedia), options(TrimMode::remove, {}))),
              QStringLiteral("Pellovane couldn't read this video."));
    EXPECT_TRUE(QDir(staging()).isEmpty());
    // The trimmer refuses an empty list of ranges by itself too, without relying on the job's
    // check before it.
    EXPECT_THROW(VideoTrimmer().trim(source, path(QStringLiteral("x.mp4")), {}, VideoTrimmer::Mode::reencode, {},
                                     CancelToken()),
                 ToolError);
}

TEST_F(TrimTest, AudioOnlyFileHasNoVideoToTrim)
{
    const QString source = path(QStringLiteral("voice.m4a"));
    ExportFixtures::ClipSpec spec;
    spec.video = false;
    ASSERT_TRUE(ExportFixtures::makeClip(source, spec));
    // The sound gives the file a readable length, so the job gets past the check of the ranges and
    // stops at the missing picture.
    EXPECT_EQ(failureOf(TrimVideoJob(itemFor(source), options(TrimMode::keep, {{0.2, 0.5}, {1, 1.5}}))),
              QStringLiteral("This file has no video to trim."));
}

TEST_F(TrimTest, AKnownDurationStillHasTheFileCheckedBeforeTheCut)
{
    // The probed duration spares the job opening the file, but the trimmer reads it before either cut.
    const QString notMedia = writeFile(QStringLiteral("notes.mp4"), "plain text");
    const QString sentence = QStringLiteral("Pellovane couldn't read this video.");
    // A range from 0 takes the copying path, and one from 1 the re-encoding path because no key
    // frames can be read. Both have to end in the same sentence.
    EXPECT_EQ(failureOf(TrimVideoJob(itemFor(notMedia, 10.0), options(TrimMode::keep, {{0, 4}}))), sentence);
    EXPECT_EQ(failureOf(TrimVideoJob(itemFor(notMedia, 10.0), options(TrimMode::keep, {{1, 4}}))), sentence);
    // A copy from the start would otherwise take an audio-only file as it is.
    const QString voice = path(QStringLiteral("voice.m4a"));
    ExportFixtures::ClipSpec spec;
    spec.video = false;
    ASSERT_TRUE(ExportFixtures::makeClip(voice, spec));
    // With a known length and a start at 0, neither the duration nor a key frame needs looking up,
    // so the trimmer's own check is what stops this.
    EXPECT_EQ(failureOf(TrimVideoJob(itemFor(voice, 2.0), options(TrimMode::keep, {{0, 1}}))),
              QStringLiteral("This file has no video to trim."));
    EXPECT_TRUE(QDir(staging()).isEmpty());
}

TEST_F(TrimTest, AFailedExportGivesTheFinishSentenceWithFfmpegsText)
{
    // PCM sound cannot be copied into an MPEG-4 file, so the pass-through export fails in the muxer.
    const QString source = path(QStringLiteral("camera.mov"));
    // Two generated inputs, one picture and one tone. The picture is H.264, which MPEG-4 can hold,
    // so the copy is chosen and the sound alone makes it fail.
    ASSERT_TRUE(ExternalTools::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                       QStringLiteral("testsrc2=size=160x120:rate=25:duration=1"), QStringLiteral("-f"),
                                       QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=1"),
                                       QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-c:a"),
                                       QStringLiteral("pcm_s16le"), source}));
    const TrimVideoJob job(itemFor(source), options(TrimMode::keep, {{0, 0.5}}));
    try {
        job.run(QUrl::fromLocalFile(staging()), {}, CancelToken());
        // FAIL leaves the test at once, so the check of the staging folder at the end is skipped
        // in that case.
        FAIL() << "the trim succeeded";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Couldn't finish the trimmed video."));
        ASSERT_FALSE(error.detail().isEmpty());
        EXPECT_FALSE(error.detail().isEmpty());
    }
    EXPECT_TRUE(QDir(staging()).isEmpty()); // the failed export left nothing behind
}

TEST_F(TrimTest, CancellingTheBatchCancelsTheTrim)
{
    const QString source = path(QStringLiteral("clip.mp4"));
    ExportFixtures::ClipSpec spec;
    // Longer than the other clips, so that the export is still running when the cancel arrives.
    // The range starts at 0.5, between key frames, and so has to be re-encoded.
    spec.seconds = 6;
    ASSERT_TRUE(ExportFixtures::makeClip(source, spec));
    CancelToken cancel;
    const TrimVideoJob job(itemFor(source), options(TrimMode::keep, {{0.5, 5.5}}));
    EXPECT_THROW(job.run(QUrl::fromLocalFile(staging()),
                         [&](double value) {
                             // Waits for a value above 0, so the cancel falls into the export
                             // itself and not on a report made at its start.
                             if (value > 0)
                                 cancel.cancel();
                         },
                         cancel),
                 Cancelled);
    // The partly written movie has to be gone too, not just left out of the job's result.
    EXPECT_TRUE(QDir(staging()).isEmpty());
}

TEST(TrimVideoJobNames, OutputNameDropsOnlyTheLastExtension)
{
    const auto name = [](const QString &file) {
        // The path under /v/ does not exist and need not: the output name is made from the item's
        // name without opening the file.
        return TrimVideoJob::outputName(FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/v/") + file),
                                                 FileKind::video, 0));
    };
    EXPECT_EQ(name(QStringLiteral("Holiday.mov")), QStringLiteral("Holiday trimmed.mp4"));
    // Further dots stay part of the name; just what follows the last one is dropped. A name
    // without a dot is kept whole.
    EXPECT_EQ(name(QStringLiteral("a.b.mov")), QStringLiteral("a.b trimmed.mp4"));
    EXPECT_EQ(name(QStringLiteral("clip")), QStringLiteral("clip trimmed.mp4"));
}

TEST(TrimVideoJobNames, IsHeavyAndSaysHowItCuts)
{
    // An empty item and default options are enough, since the lane is the same whichever way the
    // cut is made.
    EXPECT_EQ(TrimVideoJob(FileItem(), TrimOptions()).jobClass(), JobClass::heavy);
    EXPECT_EQ(VideoTrimmer::sentence(VideoTrimmer::Mode::passthrough),
              QStringLiteral("Trimmed instantly, without re-encoding — no quality lost."));
    EXPECT_EQ(VideoTrimmer::sentence(VideoTrimmer::Mode::reencode), QStringLiteral("Re-encoded for a frame-accurate cut."));
}

} // namespace
