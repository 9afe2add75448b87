/*
 * Checks how a composition's rendered pictures and mixed sound become encoded tracks of one file,
 * and what happens when that work is broken off. The tests place fixture clips on composition
 * tracks, describe the drawing in a VideoComposition and build the track writers on a muxer before
 * starting it. In a full run the caller steps the writers until they report the end, finishes
 * them, and finishes the muxer last. Pictures are composed on a thread of their own, so a failure
 * or a cancel there has to surface through step(). Results are read from the probed and decoded
 * output or from the exception thrown.
 */
#include "Platform/Media/Internal/ComposedTrackWriters.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/Internal/ExportMuxer.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaReader.h"
#include "Support/ExternalTools.h"
#include "Support/Measurements.h"
#include "Support/MediaFixtures.h"
#include "Support/MediaReadings.h"
#include "Support/TestSandbox.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Measurements::rms;

MediaTime at(double seconds)
{
    return CompositionTime::fromSeconds(seconds);
}

class ComposedTrackWritersTest : public TestSandbox {};

TEST_F(ComposedTrackWritersTest, RenderedPictureAndMixedSoundMakeAPlayableFile)
{
    const QString red = MediaFixtures::solidClip(QStringLiteral("red"), QStringLiteral("160x120"), 440);
    const QString blue = MediaFixtures::solidClip(QStringLiteral("blue"), QStringLiteral("120x160"), 0);
    Composition composition;
    const int videoID = composition.addTrack(TrackKind::video)->trackID();
    const int audioID = composition.addTrack(TrackKind::audio)->trackID();
    const int secondAudioID = composition.addTrack(TrackKind::audio)->trackID();
    VideoLayerInstruction layer;
    layer.trackID = videoID;
    MediaTime cursor = at(0);
    for (const QString &path : {red, blue}) {
        const MediaAsset asset = MediaAsset::open(path, CancelToken::none());
        const MediaTrack video = *asset.firstTrack(TrackKind::video);
        composition.track(videoID)->insertTimeRange(CompositionTime::range(0, 1), path, video, cursor);
        // The largest scale that still fits the 160×120 canvas. The red clip gives min(160/160,
        // 120/120) = 1, the blue one min(160/120, 120/160) = 0.75.
        const double k = std::min(160.0 / video.displaySize.width(), 120.0 / video.displaySize.height());
        // Scale first, then shift: blue is drawn 90 wide and starts at x = (160 − 90) / 2 = 35.
        // The vertical shift can stay 0 because both clips come out 120 high, the full canvas.
        layer.transforms << TimedTransform{cursor, QTransform::fromScale(k, k)
                                                       * QTransform::fromTranslate((160 - video.displaySize.width() * k) / 2, 0)};
        cursor = CompositionTime::plus(cursor, at(1));
    }
    // The tone under the first second, and again from 1.5 s on a second track, faded out over 1.5…2 s.
    const MediaTrack tone = *MediaAsset::open(red, CancelToken::none()).firstTrack(TrackKind::audio);
    // This sound stops at 0.9 s and the next starts at 1.5 s, so the window from 1.0 to 1.45 s
    // measured below lies wholly inside the gap.
    composition.track(audioID)->insertTimeRange(CompositionTime::range(0, 0.9), red, tone, at(0));
    composition.track(secondAudioID)->insertTimeRange(CompositionTime::range(0, 0.5), red, tone, at(1.5));
    AudioMix mix;
    // The ramp is placed in composition time, 1.5 to 2.0 s, and not in the 0 to 0.5 s of source
    // time that the clip is taken from.
    mix.inputParameters << AudioMixInputParameters{secondAudioID, 1.0, {VolumeRamp{CompositionTime::range(1.5, 2.0), 1.0, 0.0}}};
    // No mix is passed here, so the layout of the audio tracks alone must be reason enough to need
    // the mixer.
    EXPECT_TRUE(MediaExport::needsAudioMixer(composition, std::nullopt));

    VideoComposition video;
    video.renderSize = QSize(160, 120);
    video.frameDuration = Rational{1, 30};
    VideoInstruction instruction;
    instruction.timeRange = CompositionTime::range(0, 2);
    instruction.layers << layer;
    video.instructions << instruction;

    const QString output = path(QStringLiteral("out.mp4"));
    {
        // The inner block ends the life of the writers and the muxer before the file is probed.
        MediaExport::Muxer muxer(output, MediaFileType::mp4, &CancelToken::none());
        // The picture writer is built before the sound writer, and the probe below expects the
        // picture as stream 0.
        MediaExport::ComposedVideoTrackWriter pictures(composition, video, composition.duration(), VideoEncoding{},
                                                       QTransform(), muxer, CancelToken::none());
        AudioEncoding audioEncoding;
        audioEncoding.sampleRate = 44100;
        MediaExport::MixedAudioTrackWriter sound(composition, mix, AudioTimePitchAlgorithm::spectral,
                                                 composition.duration(), audioEncoding, muxer, CancelToken::none());
        // Both writers must exist by now: a container's header lists its streams, so none can be
        // added after it is written.
        muxer.start();
        bool morePictures = true, moreSound = true;
        while (morePictures || moreSound) {
            // Steps whichever writer is behind in time, so that picture and sound go into the file
            // side by side. A tie goes to the picture, and once one of them has ended the other
            // runs on alone.
            if (morePictures && (!moreSound || pictures.position() <= sound.position()))
                morePictures = pictures.step();
            else
                moreSound = sound.step();
        }
        // The writers finish before the muxer, so that what they still hold reaches the file
        // before it is closed.
        pictures.finish();
        sound.finish();
        muxer.finish();
    }

    const QJsonObject probe = ExternalTools::ffprobe(output);
    const QJsonArray streams = probe.value(QStringLiteral("streams")).toArray();
    ASSERT_EQ(streams.size(), 2);
    const QJsonObject videoStream = streams.at(0).toObject();
    EXPECT_EQ(videoStream.value(QStringLiteral("width")).toInt(), 160);
    EXPECT_EQ(videoStream.value(QStringLiteral("height")).toInt(), 120);
    EXPECT_EQ(videoStream.value(QStringLiteral("r_frame_rate")).toString(), QStringLiteral("30/1"));
    EXPECT_EQ(videoStream.value(QStringLiteral("color_transfer")).toString(), QStringLiteral("bt709"));
    EXPECT_NEAR(videoStream.value(QStringLiteral("duration")).toString().toDouble(), 2.0, 0.05);

    const QImage second = MediaReadings::decodedFrame(output, 1.5);
    ASSERT_FALSE(second.isNull());
    // The canvas centre lies inside the blue picture, which covers x = 35 to 125; x = 8, tested
    // next, lies in the bar to its left.
    const QColor middle = second.pixelColor(80, 60);
    EXPECT_GT(middle.blue(), 180);
    EXPECT_LT(middle.red(), 60);
    EXPECT_LT(second.pixelColor(8, 60).blue(), 40); // black bar beside the portrait picture
    // The first clip fills the canvas, so the pixel that is black at 1.5 s is red at 0.5 s.
    EXPECT_GT(MediaReadings::decodedFrame(output, 0.5).pixelColor(8, 60).red(), 180);

    const std::vector<float> sound = MediaReadings::decodedSound(output);
    // The level of the unfaded tone is measured and used as the yardstick, so the later limits
    // don't depend on how loud the fixture is.
    const double full = rms(sound, 0.1, 0.8);
    EXPECT_GT(full, 0.05);
    EXPECT_LT(rms(sound, 1.0, 1.45), full * 0.05); // no clip there
    // On a straight ramp the volume is 0.96 at 1.52 s and 0.8 at 1.6 s, hence above 0.7. Between
    // 1.9 and 1.98 s it is 0.2 down to 0.04, hence below 0.25.
    EXPECT_GT(rms(sound, 1.52, 1.6), full * 0.7);
    EXPECT_LT(rms(sound, 1.9, 1.98), full * 0.25); // faded out
}

TEST_F(ComposedTrackWritersTest, ScaledTrackIsRedrawnAtItsOwnFrameRate)
{
    const QString clip = MediaFixtures::solidClip(QStringLiteral("red"), QStringLiteral("160x120"), 0);
    const MediaAsset asset = MediaAsset::open(clip, CancelToken::none());
    Composition composition;
    CompositionTrack *track = composition.addTrack(TrackKind::video);
    track->insertTimeRange(CompositionTime::range(0, 1), clip, *asset.firstTrack(TrackKind::video), at(0));
    // At its natural speed the track needs no redrawing, so no video composition comes back. Only
    // the scaling below makes one necessary.
    EXPECT_FALSE(MediaExport::frameRateKeepingComposition(composition, CancelToken::none()));
    track->scaleTimeRange(track->timeRange(), at(0.5));
    const std::optional<VideoComposition> redraw =
        MediaExport::frameRateKeepingComposition(composition, CancelToken::none());
    ASSERT_TRUE(redraw);
    EXPECT_EQ(redraw->renderSize, QSize(160, 120));
    EXPECT_EQ(redraw->frameDuration, (Rational{1, 25}));
    ComposedVideoSource source(composition, *redraw, composition.duration(), CancelToken::none());
    // 0.5 × 25 = 12.5, rounded up: frames 0 to 12 start at 0 to 0.48 s, and a frame 13 would start
    // at 0.52 s, past the end.
    EXPECT_EQ(source.frameCount(), 13); // 0.5 s at 25 frames a second, the last one started before the end
}

/// A composition of `clip`'s first second drawn as it is, and its video composition.
std::pair<Composition, VideoComposition> plainComposition(const QString &clip)
{
    const MediaAsset asset = MediaAsset::open(clip, CancelToken::none());
    Composition composition;
    CompositionTrack *track = composition.addTrack(TrackKind::video);
    track->insertTimeRange(CompositionTime::range(0, 1), clip, *asset.firstTrack(TrackKind::video), at(0));
    VideoLayerInstruction layer;
    // The track ID is the only link between a layer and the track whose pictures it draws. No
    // transform is set, so the picture is drawn unscaled from the canvas origin.
    layer.trackID = track->trackID();
    VideoInstruction instruction;
    instruction.timeRange = CompositionTime::range(0, 1);
    instruction.layers << layer;
    VideoComposition video;
    video.renderSize = QSize(160, 120);
    // One second at this rate makes 25 frames, the total that the cancel test measures its step
    // count against.
    video.frameDuration = Rational{1, 25};
    video.instructions << instruction;
    return {composition, video};
}

TEST_F(ComposedTrackWritersTest, FailureWhileComposingIsRethrownOnTheExportThread)
{
    // The source is readable while the export is planned and gone bad once frames are read from it.
    const QString source = path(QStringLiteral("clip.mp4"));
    // The test works on a copy because it is about to destroy the file, and the fixture also
    // serves other tests.
    ASSERT_TRUE(QFile::copy(MediaFixtures::h264Silent(), source));
    // The asset has to be opened while the clip is still good; the bad file then takes over the
    // same path, which the composition keeps pointing to.
    const auto [composition, video] = plainComposition(source);
    ASSERT_TRUE(QFile::remove(source));
    writeFile(QStringLiteral("clip.mp4"), QByteArray("not a movie any more"));

    MediaExport::Muxer muxer(path(QStringLiteral("out.mp4")), MediaFileType::mp4, &CancelToken::none());
    MediaExport::ComposedVideoTrackWriter pictures(composition, video, composition.duration(), VideoEncoding{},
                                                   QTransform(), muxer, CancelToken::none());
    muxer.start();
    // A catch block is used instead of EXPECT_THROW so that the path in the error can be checked.
    // The loop allows for frames arriving before the failure does.
    try {
        while (pictures.step()) {
        }
        ADD_FAILURE() << "the export went on without its source";
    } catch (const MediaError &error) {
        EXPECT_EQ(error.path(), source);
    }
}

TEST_F(ComposedTrackWritersTest, CancelReachesTheComposingThreadAndAnUnfinishedWriterStopsIt)
{
    const auto [composition, video] = plainComposition(MediaFixtures::h264Silent());
    const QString output = path(QStringLiteral("out.mp4"));
    {
        // Given up after one frame, while the composing thread is ahead: the writer stops and joins it.
        MediaExport::Muxer muxer(output, MediaFileType::mp4, &CancelToken::none());
        // Locals are destroyed in reverse order, so the writer goes before the muxer it was given.
        // Declaring them the other way round would leave it with a dead muxer.
        MediaExport::ComposedVideoTrackWriter pictures(composition, video, composition.duration(), VideoEncoding{},
                                                       QTransform(), muxer, CancelToken::none());
        muxer.start();
        ASSERT_TRUE(pictures.step());
    }
    // Neither writer nor muxer was finished, so no partial file may remain. The second half of the
    // test then uses the same path again.
    EXPECT_FALSE(QFile::exists(output));

    // Muxer and writer share this token, which is declared ahead of them and so outlives both.
    CancelToken cancel;
    MediaExport::Muxer muxer(output, MediaFileType::mp4, &cancel);
    MediaExport::ComposedVideoTrackWriter pictures(composition, video, composition.duration(), VideoEncoding{},
                                                   QTransform(), muxer, cancel);
    muxer.start();
    ASSERT_TRUE(pictures.step());
    cancel.cancel();
    // Frames composed before the cancel may still come; the cancel itself comes well before the end (25).
    int steps = 0;
    EXPECT_THROW(
        {
            while (pictures.step())
                ++steps;
        },
        Cancelled);
    // The step taken before the cancel is not counted. The bound leaves room for frames that were
    // already composed, yet stays under half of the 25.
    EXPECT_LT(steps, 12);
}

} // namespace
