/*
 * Runs whole exports and inspects the files they leave. A session is created from a path or a
 * composition with a preset, then given its output path and perhaps a time range or audio
 * settings, and run once, either in the background or on the calling thread. In the background the
 * outcome is read from status() and error(), while run() throws it. A failed or cancelled export
 * must leave no file of its own and must not touch one that was there before. The parameterised
 * tests cover frame rates, sound that fills only part of the picture, and changes of speed.
 */
#include "Platform/Media/ExportSession.h"

#include "Platform/Media/Composition.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaWriter.h"
#include "Platform/Core/CancelToken.h"
#include "Support/ExportFixtures.h"
#include "Support/ExternalTools.h"
#include "Support/TestSandbox.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {

// One picture at 25 frames a second, 0.04 s, used as the tolerance for lengths.
constexpr double oneFrame = 1.0 / 25.0;

class ExportSessionTest : public TestSandbox {
protected:
    // Makes a clip inside the test's own sandbox. With the default spec the tests count on 2 s of
    // 160×120 picture with sound.
    QString clip(const QString &name, const ExportFixtures::ClipSpec &spec = {})
    {
        const QString file = path(name);
        EXPECT_TRUE(ExportFixtures::makeClip(file, spec));
        return file;
    }

    /// Runs the session to its end and returns its final status.
    static ExportStatus finish(ExportSession &session)
    {
        // Takes the background route; the tests that call run() directly cover the other one. The
        // time limit turns a hanging export into a test failure.
        session.exportAsynchronously();
        EXPECT_TRUE(session.waitUntilFinished(60s));
        return session.status();
    }
};

TEST_F(ExportSessionTest, HighestQualityReencodesToH264AndAacTaggedBt709)
{
    const QString source = clip(QStringLiteral("source.mov"));
    auto session = ExportSession::create(source, ExportPreset::highestQuality);
    ASSERT_TRUE(session);
    const QString output = path(QStringLiteral("out.mp4"));
    session->setOutputPath(output);

    // error() is empty unless the export failed, hence the fallback to an empty string for the
    // message.
    ASSERT_EQ(finish(*session), ExportStatus::completed) << session->error().value_or(QString()).toStdString();
    EXPECT_FLOAT_EQ(session->progress(), 1.0f);
    EXPECT_EQ(ExportFixtures::codecName(output, QStringLiteral("video")), QStringLiteral("h264"));
    EXPECT_EQ(ExportFixtures::codecName(output, QStringLiteral("audio")), QStringLiteral("aac"));
    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("video")), 2.0, oneFrame);
    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("audio")), 2.0, oneFrame);
    const QJsonObject video = ExternalTools::ffprobe(output).value(QStringLiteral("streams")).toArray().at(0).toObject();
    EXPECT_EQ(video.value(QStringLiteral("color_primaries")).toString(), QStringLiteral("bt709"));
    EXPECT_EQ(video.value(QStringLiteral("color_transfer")).toString(), QStringLiteral("bt709"));
    EXPECT_EQ(video.value(QStringLiteral("color_space")).toString(), QStringLiteral("bt709"));
    EXPECT_EQ(video.value(QStringLiteral("width")).toInt(), 160);
    EXPECT_EQ(video.value(QStringLiteral("height")).toInt(), 120);
}

TEST_F(ExportSessionTest, PassthroughCopiesTheRangeFromItsKeyFrameWithTimesRebased)
{
    const QString source = clip(QStringLiteral("source.mp4"));
    auto session = ExportSession::create(source, ExportPreset::passthrough);
    ASSERT_TRUE(session);
    const QString output = path(QStringLiteral("out.mp4"));
    session->setOutputPath(output);
    // Key frames sit at 0 s and 1 s; a start at 1.2 s is copied from the key frame at 1 s.
    session->setTimeRange(CompositionTime::range(1.2, 1.8));

    ASSERT_EQ(finish(*session), ExportStatus::completed) << session->error().value_or(QString()).toStdString();
    // The copy starts at the key frame at 1 s, not at the requested 1.2 s, because the pictures in
    // between can't be decoded without it: 1.8 − 1.0 = 0.8 s.
    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("video")), 0.8, 2 * oneFrame);
    EXPECT_EQ(ExportFixtures::streamCount(output, QStringLiteral("audio")), 1);
    const QList<double> keyFrames = ExportFixtures::keyFrameTimes(output);
    ASSERT_FALSE(keyFrames.isEmpty());
    // The source's 1 s must become 0 on the output, so the copied times are shifted and not kept.
    EXPECT_NEAR(keyFrames.first(), 0.0, 1e-3);
    EXPECT_TRUE(ExportFixtures::decodeErrors(output).isEmpty()) << ExportFixtures::decodeErrors(output).toStdString();

    // Every copied packet is one of the source's, unchanged.
    const QByteArrayList sourceHashes = ExportFixtures::videoPacketHashes(source);
    const QByteArrayList outputHashes = ExportFixtures::videoPacketHashes(output);
    // Without this check an output with no packets would pass the loop below unnoticed.
    ASSERT_FALSE(outputHashes.isEmpty());
    for (const QByteArray &hash : outputHashes)
        EXPECT_TRUE(sourceHashes.contains(hash));
}

TEST_F(ExportSessionTest, DisplayMatrixSurvivesCopyAndReencode)
{
    const QString source = clip(QStringLiteral("portrait.mp4"));
    ASSERT_TRUE(ExportFixtures::markRotated90(source));
    const int sourceRotation = ExportFixtures::rotation(source);
    // If the source had no rotation, two zeros would match below and prove nothing.
    ASSERT_NE(sourceRotation, 0);

    for (ExportPreset preset : {ExportPreset::passthrough, ExportPreset::highestQuality}) {
        auto session = ExportSession::create(source, preset);
        ASSERT_TRUE(session);
        // Each preset gets its own file name, since an export refuses to write over an existing
        // file.
        const QString output = path(QStringLiteral("out-%1.mp4").arg(int(preset)));
        session->setOutputPath(output);
        ASSERT_EQ(finish(*session), ExportStatus::completed);
        EXPECT_EQ(ExportFixtures::rotation(output), sourceRotation) << "preset " << int(preset);
    }
}

TEST_F(ExportSessionTest, M4aPresetWritesAacAudioOnly)
{
    const QString source = clip(QStringLiteral("source.mp4"));
    auto session = ExportSession::create(source, ExportPreset::m4aAudio);
    ASSERT_TRUE(session);
    // The file type follows from the preset; the test never sets it.
    EXPECT_EQ(session->outputFileType(), MediaFileType::m4a);
    const QString output = path(QStringLiteral("out.m4a"));
    session->setOutputPath(output);
    session->setTimeRange(CompositionTime::range(0.5, 1.5));

    ASSERT_EQ(finish(*session), ExportStatus::completed) << session->error().value_or(QString()).toStdString();
    EXPECT_EQ(ExportFixtures::streamCount(output, QStringLiteral("video")), 0);
    EXPECT_EQ(ExportFixtures::codecName(output, QStringLiteral("audio")), QStringLiteral("aac"));
    // Re-encoded sound is cut at the requested times, 0.5 to 1.5 s, and not widened to a key
    // frame, so the length is 1 s within about one AAC frame.
    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("audio")), 1.0, 0.03);
}

TEST_F(ExportSessionTest, AFileThatCannotBeOpenedKeepsItsReason)
{
    const QString notes = writeFile(QStringLiteral("notes.mp4"), "not a movie");
    // An unreadable source throws, which keeps the reason. A readable source that doesn't suit the
    // preset gives a null session instead, as the next test shows.
    try {
        ExportSession::create(notes, ExportPreset::highestQuality);
        FAIL() << "a session over a text file";
    } catch (const MediaError &error) {
        EXPECT_EQ(error.mediaStage(), MediaError::Stage::open);
        EXPECT_EQ(error.path(), notes);
        EXPECT_FALSE(error.detail().isEmpty());
    }
}

TEST_F(ExportSessionTest, NoSessionForWhatThePresetCannotWrite)
{
    ExportFixtures::ClipSpec silent;
    silent.audioTracks = 0;
    const QString video = clip(QStringLiteral("silent.mp4"), silent);
    // The same silent clip is refused for a sound-only file and accepted for a plain copy, so the
    // answer depends on preset and content together.
    EXPECT_FALSE(ExportSession::create(video, ExportPreset::m4aAudio));
    EXPECT_TRUE(ExportSession::create(video, ExportPreset::passthrough));
    // A composition without tracks has nothing to export.
    EXPECT_FALSE(ExportSession::create(Composition(), ExportPreset::highestQuality));
}

TEST_F(ExportSessionTest, FailureReportsFfmpegTextAndLeavesNoFile)
{
    const QString source = clip(QStringLiteral("source.mp4"));
    auto session = ExportSession::create(source, ExportPreset::highestQuality);
    ASSERT_TRUE(session);
    // Setting a path in a folder that doesn't exist is accepted; the failure appears only when the
    // export runs.
    const QString output = path(QStringLiteral("missing-folder/out.mp4"));
    session->setOutputPath(output);

    EXPECT_EQ(finish(*session), ExportStatus::failed);
    ASSERT_TRUE(session->error());
    // The system's own wording must reach the user and not be replaced by a general message.
    EXPECT_TRUE(session->error()->contains(QStringLiteral("No such file or directory")))
        << session->error()->toStdString();
    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST_F(ExportSessionTest, ExistingOutputIsNeverOverwritten)
{
    const QString source = clip(QStringLiteral("source.mp4"));
    const QString output = writeFile(QStringLiteral("out.mp4"), "keep me");
    auto session = ExportSession::create(source, ExportPreset::passthrough);
    ASSERT_TRUE(session);
    session->setOutputPath(output);

    EXPECT_EQ(finish(*session), ExportStatus::failed);
    QFile kept(output);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The clean-up after a failure may remove only what the export itself created, so the old
    // content has to be intact.
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
}

TEST_F(ExportSessionTest, CancelStopsTheExportAndRemovesItsOutput)
{
    ExportFixtures::ClipSpec longer;
    // A longer clip keeps the export from ending before the cancel takes effect.
    longer.seconds = 8;
    const QString source = clip(QStringLiteral("source.mp4"), longer);
    auto session = ExportSession::create(source, ExportPreset::highestQuality);
    ASSERT_TRUE(session);
    const QString output = path(QStringLiteral("out.mp4"));
    session->setOutputPath(output);
    session->exportAsynchronously();
    // Follows the start at once, so the cancel may arrive before anything has been written; the
    // outcome must be the same either way.
    session->cancelExport();

    ASSERT_TRUE(session->waitUntilFinished(30s));
    EXPECT_EQ(session->status(), ExportStatus::cancelled);
    // A cancel is a state of its own and not a failure, so no error text is set.
    EXPECT_FALSE(session->error());
    EXPECT_LT(session->progress(), 1.0f);
    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST_F(ExportSessionTest, CompositionOfTwoRangesReencodesToTheirSum)
{
    const QString source = clip(QStringLiteral("source.mp4"));
    const MediaAsset asset = MediaAsset::open(source, CancelToken::none());
    Composition composition;
    CompositionTrack *video = composition.addTrack(TrackKind::video);
    CompositionTrack *audio = composition.addTrack(TrackKind::audio);
    ASSERT_TRUE(video && audio);
    video = composition.track(1);
    // Marks where the next range goes on the output. Both tracks use the same cursor, which keeps
    // sound and picture together.
    MediaTime cursor{0, compositionTimeBase};
    for (const MediaTimeRange &range : {CompositionTime::range(0.2, 0.6), CompositionTime::range(1.3, 1.9)}) {
        // A new composition numbers its tracks from 1 in the order they were added, so 1 is the
        // picture and 2 the sound.
        composition.track(1)->insertTimeRange(range, source, *asset.firstTrack(TrackKind::video), cursor);
        composition.track(2)->insertTimeRange(range, source, *asset.firstTrack(TrackKind::audio), cursor);
        // The first range lasts 0.4 s, so the second is placed at 0.4 s, and its 0.6 s bring the
        // total to 1.0 s.
        cursor = CompositionTime::plus(cursor, range.duration);
    }
    auto session = ExportSession::create(composition, ExportPreset::highestQuality);
    ASSERT_TRUE(session);
    const QString output = path(QStringLiteral("out.mp4"));
    session->setOutputPath(output);

    ASSERT_EQ(finish(*session), ExportStatus::completed) << session->error().value_or(QString()).toStdString();
    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("video")), 1.0, oneFrame);
    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("audio")), 1.0, oneFrame);
}

TEST_F(ExportSessionTest, RunWritesOnTheCallingThreadWithProgressToOne)
{
    const QString source = clip(QStringLiteral("source.mp4"));
    auto session = ExportSession::create(source, ExportPreset::highestQuality);
    ASSERT_TRUE(session);
    const QString output = path(QStringLiteral("out.mp4"));
    session->setOutputPath(output);
    QList<double> reports;
    bool elsewhere = false;
    const std::thread::id caller = std::this_thread::get_id();
    // The callback may capture locals by reference because run() returns only when the export is
    // over.
    session->run(CancelToken(), [&](double value) {
        reports << value;
        elsewhere = elsewhere || std::this_thread::get_id() != caller;
    });

    EXPECT_FALSE(elsewhere);
    // The first report is 0 and the last is 1, so three or more mean that at least one came from
    // the work in between.
    ASSERT_GE(reports.size(), 3);
    EXPECT_EQ(reports.first(), 0.0);
    EXPECT_EQ(reports.last(), 1.0);
    for (qsizetype i = 0; i + 1 < reports.size(); ++i) {
        // Progress never falls, and 1 appears only as the last report, so a caller can take it as
        // the sign of completion.
        EXPECT_LT(reports[i], 1.0);
        EXPECT_LE(reports[i], reports[i + 1]);
    }
    EXPECT_EQ(session->status(), ExportStatus::completed);
    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("video")), 2.0, oneFrame);
    EXPECT_THROW(session->run(CancelToken()), std::logic_error); // a session runs once
}

TEST_F(ExportSessionTest, RunStopsWhenItsTokenFiresAndRemovesItsOutput)
{
    ExportFixtures::ClipSpec longer;
    longer.seconds = 8;
    const QString source = clip(QStringLiteral("source.mp4"), longer);
    auto session = ExportSession::create(source, ExportPreset::highestQuality);
    ASSERT_TRUE(session);
    const QString output = path(QStringLiteral("out.mp4"));
    session->setOutputPath(output);
    CancelToken cancel;
    double last = 0;
    // The cancel comes from inside the progress callback, that is from within run() on the same
    // thread, and has to work from there too.
    EXPECT_THROW(session->run(cancel,
                              [&](double value) {
                                  last = value;
                                  if (value > 0.1)
                                      cancel.cancel();
                              }),
                 Cancelled);
    // More reports may follow the cancel at just over 0.1, but the work must stop well before the
    // middle.
    EXPECT_LT(last, 0.5); // it stopped soon after, not at the end
    // The status is settled even though run() ended with an exception.
    EXPECT_EQ(session->status(), ExportStatus::cancelled);
    EXPECT_FALSE(session->error());
    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST_F(ExportSessionTest, RunThrowsTheFailureWithFfmpegsText)
{
    const QString source = clip(QStringLiteral("source.mp4"));
    auto session = ExportSession::create(source, ExportPreset::passthrough);
    ASSERT_TRUE(session);
    const QString output = path(QStringLiteral("missing-folder/out.mp4"));
    session->setOutputPath(output);
    try {
        session->run(CancelToken());
        FAIL() << "no error";
    } catch (const MediaError &error) {
        // The stage separates this from an unreadable source, which is reported as open; the path
        // is that of the output and not of the source.
        EXPECT_EQ(error.mediaStage(), MediaError::Stage::write);
        EXPECT_EQ(error.path(), output);
        EXPECT_TRUE(error.detail().contains(QStringLiteral("No such file or directory"))) << error.detail().toStdString();
    }
    EXPECT_EQ(session->status(), ExportStatus::failed);
    EXPECT_FALSE(QFileInfo::exists(output));
}

/// A clip this program's own writer makes: H.264 with reordered pictures, its times in 90 kHz ticks, which
/// read back without packet lengths.
struct WrittenClipCase {
    // Becomes the last part of the test's name, which googletest limits to letters, digits and
    // underscores.
    const char *name;
    int frames;
    // Frames a second as a fraction, so that 30000/1001 is exact.
    Rational rate;
};

// Adds a parameter to the existing fixture, so these tests can still use its clip() and finish()
// helpers.
class ExportSessionWrittenClip : public ExportSessionTest, public ::testing::WithParamInterface<WrittenClipCase> {};

// Copied as it is, such a clip keeps its last picture and its whole length: the copy of the last packet must
// not end the track where that picture starts.
TEST_P(ExportSessionWrittenClip, PassthroughKeepsEveryPictureAndTheLength)
{
    const WrittenClipCase &clipCase = GetParam();
    const QString source = path(QStringLiteral("written.mp4"));
    {
        // The writer is finished and destroyed within this block, before the clip is read as a
        // source.
        MediaWriter writer(source, MediaFileType::mp4, CancelToken::none());
        VideoEncoding encoding;
        encoding.size = QSize(160, 120);
        encoding.frameRate = clipCase.rate;
        encoding.preset = QStringLiteral("veryfast"); // quick, and still with B-frames
        const int video = writer.addVideoTrack(encoding);
        writer.start();
        for (int i = 0; i < clipCase.frames; ++i) {
            QImage image(160, 120, QImage::Format_RGBA8888);
            // Steps the hue by 13 degrees a frame. The longest case reaches 24 × 13 = 312, so no
            // two pictures share a colour.
            image.fill(QColor::fromHsv(i * 13 % 360, 200, 200));
            // Counts in units of 1/num s and moves on by den: at 30000/1001, frame 2 is at
            // 2002/30000 s, with no rounding. The 64-bit factor keeps the product from overflowing
            // an int.
            const MediaTime at{i * std::int64_t(clipCase.rate.den), Rational{1, clipCase.rate.num}};
            writer.appendVideo(video, VideoFrame::fromImage(image, at));
        }
        writer.finish();
    }
    // Makes sure the source is complete first, so that a missing picture in the output can be
    // blamed on the copy.
    ASSERT_EQ(ExportFixtures::shownFrameCount(source), clipCase.frames);
    auto session = ExportSession::create(source, ExportPreset::passthrough);
    ASSERT_TRUE(session);
    const QString output = path(QStringLiteral("out.mp4"));
    session->setOutputPath(output);

    ASSERT_EQ(finish(*session), ExportStatus::completed) << session->error().value_or(QString()).toStdString();
    // Frames divided by the rate: 25 / 25 = 1 s, 21 / 30 = 0.7 s, and 20 × 1001 / 30000 ≈ 0.667 s.
    const double length = clipCase.frames * clipCase.rate.den / double(clipCase.rate.num);
    EXPECT_EQ(ExportFixtures::shownFrameCount(output), clipCase.frames);
    // One picture lasts at least 0.033 s here, so a track that ended where its last picture starts
    // would miss this tolerance by far.
    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("video")), length, 1e-3);
    EXPECT_NEAR(ExportFixtures::formatDuration(output), length, 2e-3);
}

INSTANTIATE_TEST_SUITE_P(Rates, ExportSessionWrittenClip,
                         ::testing::Values(WrittenClipCase{"25fps25frames", 25, Rational{25, 1}},
                                           WrittenClipCase{"30fps21frames", 21, Rational{30, 1}},
                                           WrittenClipCase{"ntsc20frames", 20, Rational{30000, 1001}}),
                         [](const auto &info) { return std::string(info.param.name); });

/// A 2 s picture with sound only in part of it: where the sound lies on the output and which span of it
/// should be the tone (the rest silence).
struct PartialSoundCase {
    const char *name;
    double soundStart; ///< on the output
    // Also the span taken from the source, which is read from its beginning.
    double soundLength;
};

class ExportSessionPartialSound : public ExportSessionTest, public ::testing::WithParamInterface<PartialSoundCase> {};

TEST_P(ExportSessionPartialSound, TheSoundTrackSpansThePictureWithSilenceAroundTheSound)
{
    const PartialSoundCase &test = GetParam();
    const QString source = clip(QStringLiteral("source.mp4"));
    const MediaAsset asset = MediaAsset::open(source, CancelToken::none());
    Composition composition;
    composition.addTrack(TrackKind::video)->insertTimeRange(CompositionTime::range(0, 2), source,
                                                            *asset.firstTrack(TrackKind::video),
                                                            MediaTime{0, compositionTimeBase});
    // The sound is placed at soundStart on an otherwise empty track, which leaves a gap before it,
    // after it or on both sides.
    composition.addTrack(TrackKind::audio)->insertTimeRange(CompositionTime::range(0, test.soundLength), source,
                                                            *asset.firstTrack(TrackKind::audio),
                                                            CompositionTime::fromSeconds(test.soundStart));
    auto session = ExportSession::create(composition, ExportPreset::highestQuality);
    ASSERT_TRUE(session);
    const QString output = path(QStringLiteral("out.mp4"));
    session->setOutputPath(output);
    session->run(CancelToken());

    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("video")), 2.0, oneFrame);
    // The sound track must last as long as the picture, whatever part of it the clip covers, so
    // the gaps have to be written as silence.
    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("audio")), 2.0, 0.05);
    const double soundEnd = test.soundStart + test.soundLength;
    // Silence before the sound is measured only where there is some. With a start at 0.6 s the
    // window runs from 0.05 to 0.55 s and stays clear of the tone's beginning.
    if (test.soundStart > 0.2) {
        EXPECT_LT(ExportFixtures::tone(output, 0.05, test.soundStart - 0.1).rmsDb, -60.0);
    }
    // The window is drawn in by 0.03 s at both ends; for the shortest case, 1.8 to 2.0 s, that
    // leaves 1.83 to 1.97 s.
    EXPECT_GT(ExportFixtures::tone(output, test.soundStart + 0.03, test.soundLength - 0.06).rmsDb, -30.0);
    if (soundEnd < 1.8) {
        // Starts 0.1 s after the tone and stops at 1.9 s: sound that ends at 1.2 s is followed by
        // a window from 1.3 s that is 0.6 s long.
        EXPECT_LT(ExportFixtures::tone(output, soundEnd + 0.1, 1.9 - soundEnd - 0.1).rmsDb, -60.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Placements, ExportSessionPartialSound,
                         ::testing::Values(PartialSoundCase{"startsLate", 1.0, 1.0},
                                           PartialSoundCase{"endsEarly", 0.0, 1.0},
                                           PartialSoundCase{"inTheMiddle", 0.6, 0.6},
                                           PartialSoundCase{"atTheVeryEnd", 1.8, 0.2}),
                         [](const auto &info) { return std::string(info.param.name); });

struct SpeedCase {
    const char *name;
    // A factor above 1 plays faster and shortens the output: 4 turns 1 s into 0.25 s.
    double speed;
    AudioTimePitchAlgorithm algorithm;
    // Stays 440 where the pitch is kept. With varispeed it moves with the speed: 440 × 0.5 = 220
    // and 440 × 4 = 1760.
    double expectedFrequency; // of the 440 Hz source tone
};

class ExportSessionSpeed : public ExportSessionTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ExportSessionSpeed, ScaledSegmentsChangeTheLengthOfPictureAndSound)
{
    ExportFixtures::ClipSpec spec;
    spec.seconds = 1;
    const QString source = clip(QStringLiteral("source.mp4"), spec);
    const MediaAsset asset = MediaAsset::open(source, CancelToken::none());
    Composition composition;
    for (TrackKind kind : {TrackKind::video, TrackKind::audio}) {
        CompositionTrack *track = composition.addTrack(kind);
        track->insertTimeRange(CompositionTime::range(0, 1), source, *asset.firstTrack(kind), MediaTime{0, compositionTimeBase});
        // Scaling takes the new length and not a factor, hence 1 / speed: a speed of 0.25 gives 4
        // s. Both tracks get the same length, so they end together.
        track->scaleTimeRange(track->timeRange(), CompositionTime::fromSeconds(1.0 / GetParam().speed));
    }
    auto session = ExportSession::create(composition, ExportPreset::highestQuality);
    ASSERT_TRUE(session);
    session->setAudioTimePitchAlgorithm(GetParam().algorithm);
    const QString output = path(QStringLiteral("out.mp4"));
    session->setOutputPath(output);

    ASSERT_EQ(finish(*session), ExportStatus::completed) << session->error().value_or(QString()).toStdString();
    const double expected = 1.0 / GetParam().speed;
    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("video")), expected, 2 * oneFrame);
    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("audio")), expected, 2 * oneFrame);
    // The sound itself is stretched or squeezed (not cut or padded with silence), with the pitch kept or not.
    EXPECT_GT(ExportFixtures::tone(output, expected * 0.75).rmsDb, -30.0);
    // Uses the middle half of the output, away from the edges: at four times the speed that is
    // 0.0625 to 0.1875 s of 0.25 s.
    const ExportFixtures::Tone middle = ExportFixtures::tone(output, expected * 0.25, expected * 0.5);
    // Five per cent of 440 Hz is 22 Hz, far less than the octave or more that separates the
    // expected pitches.
    EXPECT_NEAR(middle.frequency, GetParam().expectedFrequency, GetParam().expectedFrequency * 0.05);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ExportSessionSpeed,
                         ::testing::Values(SpeedCase{"doubleKeepingPitch", 2.0, AudioTimePitchAlgorithm::spectral, 440},
                                           SpeedCase{"quarterKeepingPitch", 0.25, AudioTimePitchAlgorithm::spectral, 440},
                                           SpeedCase{"halfVarispeed", 0.5, AudioTimePitchAlgorithm::varispeed, 220},
                                           SpeedCase{"quadrupleVarispeed", 4.0, AudioTimePitchAlgorithm::varispeed, 1760}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// The preview mode: the picture is the source's own packets, the sound is mixed with its ramps and encoded.
TEST_F(ExportSessionTest, VideoCopyMixedAudioCopiesThePictureAndMixesTheSoundWithItsRamps)
{
    // The picture clip has no sound track, so whatever is heard in the output comes from the other
    // file.
    const QString picture = clip(QStringLiteral("picture.mp4"), {.seconds = 4.0, .audioTracks = 0});
    const QString sound = clip(QStringLiteral("sound.mp4"), {.seconds = 4.0});
    const MediaAsset pictureAsset = MediaAsset::open(picture, CancelToken::none());
    const MediaAsset soundAsset = MediaAsset::open(sound, CancelToken::none());
    Composition composition;
    composition.addTrack(TrackKind::video)->insertTimeRange(CompositionTime::range(0, 4), picture,
                                                            *pictureAsset.firstTrack(TrackKind::video),
                                                            MediaTime{0, compositionTimeBase});
    CompositionTrack *audio = composition.addTrack(TrackKind::audio);
    // Source 0 to 3 s lands on output 1 to 4 s, which leaves the first second to be filled with
    // silence.
    audio->insertTimeRange(CompositionTime::range(0, 3), sound, *soundAsset.firstTrack(TrackKind::audio),
                           CompositionTime::fromSeconds(1));
    AudioMixInputParameters fade;
    fade.trackID = audio->trackID();
    // Ramp times are on the output: the fade covers the last two seconds, which are source 1 to 3
    // s.
    fade.ramps << VolumeRamp{CompositionTime::range(2, 4), 1.0, 0.0};
    auto session = ExportSession::create(composition, ExportPreset::videoCopyMixedAudio);
    ASSERT_TRUE(session);
    const QString output = path(QStringLiteral("preview.mp4"));
    session->setOutputPath(output);
    session->setAudioMix(AudioMix{{fade}});
    session->run(CancelToken());

    // The lists must be equal in number and order too, which is stricter than finding each packet
    // somewhere in the source. It can hold because the whole clip is taken from its start.
    EXPECT_EQ(ExportFixtures::videoPacketHashes(output), ExportFixtures::videoPacketHashes(picture));
    EXPECT_EQ(ExportFixtures::codecName(output, QStringLiteral("audio")), QStringLiteral("aac"));
    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("audio")), 4.0, 0.05);
    EXPECT_LT(ExportFixtures::tone(output, 0.1, 0.8).rmsDb, -60.0);
    // Measured from 1.2 to 1.8 s, after the sound has begun and before the ramp does, as the level
    // for comparison.
    const double full = ExportFixtures::tone(output, 1.2, 0.6).rmsDb;
    EXPECT_GT(full, -30.0);
    // The ramp falls from 2 s to silence at 4 s.
    const double early = ExportFixtures::tone(output, 2.2, 0.4).rmsDb;
    const double late = ExportFixtures::tone(output, 3.4, 0.4).rmsDb;
    EXPECT_LT(early, full);
    // On a straight ramp the volume is about 0.8 in the middle of the early window and 0.2 in the
    // middle of the late one. That ratio of four is about 12 dB, so 6 dB leaves a wide margin.
    EXPECT_LT(late, early - 6.0);
}

} // namespace
