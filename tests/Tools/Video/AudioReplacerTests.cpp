/*
 * Lays generated tones over short videos and checks where each clip sounds, how it loops, fades
 * and is trimmed, and which sentence bad input gives. Most cases build a composition in memory,
 * then read its segments and volume ramps or render its sound and measure level and pitch. The
 * late placement cases write a whole output file and measure that instead. Clips use 440 or 1500
 * Hz while the video has 1000 Hz, so the measured pitch tells whose sound is heard. Trimming
 * rules, clip defaults and job naming are checked directly, without media.
 */
#include "Tools/Video/ReplaceAudio/AudioReplacer.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Support/ExportFixtures.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"
#include "Tools/Video/ReplaceAudio/ReplaceAudioJob.h"
#include "VideoToolFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace VideoToolFixtures;

// The duration is taken on trust from the caller, not read from the file, so it has to match the
// tone or fixture passed in. The trim stays as the constructor sets it, covering the whole file.
AudioClip clipOf(const QString &path, double duration, double start = 0, bool loop = false, bool fade = false)
{
    AudioClip clip(QUuid::createUuid(), QUuid::createUuid(), QUrl::fromLocalFile(path), QStringLiteral("tone"),
                   duration);
    clip.audioStart = start;
    clip.loop = loop;
    clip.fade = fade;
    return clip;
}

// Gives the start and end of each segment on the output's timeline, in seconds and in track order,
// so that a gap, an overlap or a cut shows up as plain numbers.
QList<std::pair<double, double>> spans(const CompositionTrack &track)
{
    QList<std::pair<double, double>> result;
    for (const CompositionSegment &segment : track.segments())
        result.append({segment.outputStart.seconds(), segment.outputEnd().seconds()});
    return result;
}

class AudioReplacerTest : public TestSandbox {
protected:
    /// 3 s of red with its own 1000 Hz sound, which must never reach the output.
    static QString video() { return solidClip(QStringLiteral("red"), QStringLiteral("160x120"), 1000, 3.0); }

    // Returns the user's sentence of a ToolError, or an empty string when the composition could be
    // built. Any other exception passes through and fails the test.
    static QString sentenceOf(const QString &videoPath, const QList<AudioClip> &clips)
    {
        try {
            AudioReplacer::makeComposition(videoPath, clips, CancelToken::none());
        } catch (const ToolError &error) {
            return error.userMessage();
        }
        return {};
    }
};

TEST_F(AudioReplacerTest, ClipSoundsOnlyWhereItLiesAndTheVideosOwnSoundIsGone)
{
    const ReplaceAudioComposition built =
        AudioReplacer::makeComposition(video(), {clipOf(toneWav(440, 1.0), 1.0, 0.5)}, CancelToken::none());
    EXPECT_NEAR(built.duration.seconds(), 3.0, 0.05);
    // Without a fade there is no volume to change, so no mix is made.
    EXPECT_FALSE(built.audioMix);
    ASSERT_EQ(built.composition.tracks(TrackKind::audio).size(), 1);
    const std::vector<float> sound = renderedSound(built.composition, built.audioMix);
    // The clip lies from 0.5 to 1.5 s. The measured windows keep 0.05 s or more away from those
    // edges, so a small shift at a boundary doesn't count as sound in the silence.
    EXPECT_LT(rms(sound, 0.0, 0.45), 1e-4);
    EXPECT_NEAR(dominantFrequency(sound, 0.6, 1.4), 440, 15);
    EXPECT_LT(rms(sound, 1.55, 2.9), 1e-4);
}

TEST_F(AudioReplacerTest, LoopRepeatsTheUsedPartUntilTheVideoEndsAndFadesAtTheVeryEnd)
{
    const ReplaceAudioComposition built = AudioReplacer::makeComposition(
        video(), {clipOf(toneWav(440, 1.0), 1.0, 0.5, true, true)}, CancelToken::none());
    const CompositionTrack &track = *built.composition.tracks(TrackKind::audio).first();
    const auto got = spans(track);
    // From 0.5 s there are 2.5 s to fill with a 1 s tone: two whole passes, 0.5 to 1.5 and 1.5 to
    // 2.5, and a third cut at 3.0 where the video ends.
    ASSERT_EQ(got.size(), 3);
    EXPECT_NEAR(got[0].first, 0.5, 0.002);
    EXPECT_NEAR(got[1].first, 1.5, 0.002);
    EXPECT_NEAR(got[2].first, 2.5, 0.002);
    EXPECT_NEAR(got[2].second, 3.0, 0.05);
    ASSERT_TRUE(built.audioMix);
    const VolumeRamp ramp = built.audioMix->inputParameters.first().ramps.first();
    // Half of 2.5 s of sound, limited to 2 s, ending where the video ends.
    EXPECT_NEAR(ramp.timeRange.duration.seconds(), 1.25, 0.03);
    EXPECT_NEAR(ramp.timeRange.end().seconds(), 3.0, 0.05);
    const std::vector<float> sound = renderedSound(built.composition, built.audioMix);
    const double full = rms(sound, 0.6, 1.4);
    EXPECT_GT(full, 0.05);
    // The fade begins at about 3.0 - 1.25 = 1.75 s, so this window lies in the second pass but
    // still before the ramp.
    EXPECT_GT(rms(sound, 1.55, 1.7), full * 0.9); // the repetitions sound at full level
    // On a straight ramp the volume at 2.85 s is 0.15 / 1.25 = 0.12 and goes on falling, which
    // stays below the limit of 0.2.
    EXPECT_LT(rms(sound, 2.85, 2.95), full * 0.2);
}

TEST_F(AudioReplacerTest, FadeIsHalfTheSoundAndNoneWhenTooShort)
{
    const QString tone = toneWav(440, 1.0);
    const ReplaceAudioComposition faded =
        AudioReplacer::makeComposition(video(), {clipOf(tone, 1.0, 0.0, false, true)}, CancelToken::none());
    ASSERT_TRUE(faded.audioMix);
    const VolumeRamp ramp = faded.audioMix->inputParameters.first().ramps.first();
    // The sound lasts 1 s, so the fade takes its second half, from 0.5 to 1.0 s. It follows the
    // end of the clip, not the end of the 3 s video.
    EXPECT_NEAR(ramp.timeRange.start.seconds(), 0.5, 0.002);
    EXPECT_NEAR(ramp.timeRange.end().seconds(), 1.0, 0.002);
    EXPECT_EQ(ramp.startVolume, 1.0);
    EXPECT_EQ(ramp.endVolume, 0.0);

    AudioClip shortClip = clipOf(tone, 1.0, 0.0, false, true);
    shortClip.trimEnd = 0.08; // half is 0.04 s: no ramp
    EXPECT_FALSE(AudioReplacer::makeComposition(video(), {shortClip}, CancelToken::none()).audioMix);
}

TEST_F(AudioReplacerTest, OverlappingClipsSoundTogetherAndPlacementIsHeldWithinTheVideo)
{
    // The start of -2 is held at 0, so the first clip covers 0 to 1 s and overlaps the second from
    // 0.5 to 1 s. The third starts at 10 s, far past the end of the 3 s video.
    const QList<AudioClip> clips{clipOf(toneWav(440, 1.0), 1.0, -2.0), clipOf(toneWav(1500, 1.0), 1.0, 0.5),
                                 clipOf(toneWav(440, 1.0), 1.0, 10.0)};
    const ReplaceAudioComposition built = AudioReplacer::makeComposition(video(), clips, CancelToken::none());
    const QList<const CompositionTrack *> tracks = built.composition.tracks(TrackKind::audio);
    // Each clip has a track of its own, in the order given, which is what lets two of them sound
    // at once.
    ASSERT_EQ(tracks.size(), 3); // the clip past the end counts as used but holds nothing
    EXPECT_NEAR(spans(*tracks[0]).first().first, 0.0, 0.002);
    EXPECT_TRUE(tracks[2]->segments().isEmpty());
    const std::vector<float> sound = renderedSound(built.composition, built.audioMix);
    // Both tones at once: louder than either alone.
    EXPECT_GT(rms(sound, 0.6, 0.9), rms(sound, 0.1, 0.4) * 1.2);
}

TEST_F(AudioReplacerTest, TrimEndPastTheFileFallsBackToItsEnd)
{
    AudioClip clip = clipOf(toneWav(440, 1.0), 1.0);
    clip.trimStart = 0.5;
    // Far past the end of the 1 s file, so the used part becomes 0.5 to 1.0 s, half a second,
    // rather than an error.
    clip.trimEnd = 8.0;
    const ReplaceAudioComposition built = AudioReplacer::makeComposition(video(), {clip}, CancelToken::none());
    const CompositionSegment segment = built.composition.tracks(TrackKind::audio).first()->segments().first();
    EXPECT_NEAR(segment.sourceRange.start.seconds(), 0.5, 0.002);
    EXPECT_NEAR(segment.sourceRange.duration.seconds(), 0.5, 0.03);
}

TEST_F(AudioReplacerTest, ErrorsOfTheVideoAndTheClips)
{
    const QString tone = toneWav(440, 1.0);
    EXPECT_EQ(sentenceOf(video(), {}), QStringLiteral("Add at least one audio clip."));
    EXPECT_EQ(sentenceOf(MediaFixtures::sineWav(), {clipOf(tone, 1.0)}), QStringLiteral("This file has no video to keep."));
    // A video without a sound track stands in for an audio file with nothing to hear.
    EXPECT_EQ(sentenceOf(video(), {clipOf(MediaFixtures::h264Silent(), 2.0)}),
              QStringLiteral("Those audio files have no sound in them."));
    // One good clip beside a silent file is enough.
    EXPECT_EQ(sentenceOf(video(), {clipOf(MediaFixtures::h264Silent(), 2.0), clipOf(tone, 1.0)}), QString());
}

TEST_F(AudioReplacerTest, RotationOfTheVideoIsKept)
{
    const ReplaceAudioComposition built = AudioReplacer::makeComposition(
        MediaFixtures::rotated90(), {clipOf(toneWav(440, 1.0), 1.0)}, CancelToken::none());
    // Only shows that the rotation isn't lost; the exact angle isn't compared.
    EXPECT_FALSE(built.composition.tracks(TrackKind::video).first()->preferredTransform().isIdentity());
}

/// A sound clip placed late on a 12 s video, written out whole.
struct LatePlacementCase {
    const char *name;
    double audioStart;
    bool fade = false; // a faded clip goes through the mixer rather than a plain re-encode
};

// Takes the sandbox and video helpers from the fixture above and adds the parameter, so each
// placement runs as a test of its own.
class AudioReplacerLatePlacement : public AudioReplacerTest, public ::testing::WithParamInterface<LatePlacementCase> {};

TEST_P(AudioReplacerLatePlacement, SilenceLeadsUpToTheClipAndTheSoundSpansTheVideo)
{
    const double start = GetParam().audioStart;
    const QString longVideo = solidClip(QStringLiteral("red"), QStringLiteral("160x120"), 1000, 12.0);
    const QString output = path(QStringLiteral("out.mp4"));
    AudioReplacer().replace(longVideo, {clipOf(toneWav(440, 1.0), 1.0, start, false, GetParam().fade)}, output, {},
                            CancelToken());

    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("video")), 12.0, 0.05);
    // The clip lasts at most 1 s, yet the audio stream has to be as long as the video, with
    // silence written around the clip.
    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("audio")), 12.0, 0.05);
    // The window starts at 0.5 s and lasts start - 0.7, so it ends 0.2 s before the clip: for a
    // start of 4 it covers 0.5 to 3.8 s.
    EXPECT_LT(ExportFixtures::tone(output, 0.5, start - 0.7).rmsDb, -60.0); // nor the video's own sound
    // How much of the clip fits before the video ends, less a margin. At 10 the whole second fits,
    // giving 0.9 s; at 11.5 only half a second does, giving 0.4 s, measured from 11.55 to 11.95.
    const double heard = std::min(1.0, 12.0 - start) - 0.1;
    const ExportFixtures::Tone clip = ExportFixtures::tone(output, start + 0.05, heard);
    EXPECT_GT(clip.rmsDb, -30.0);
    EXPECT_NEAR(clip.frequency, 440, 22);
}

// Covers a clip followed by silence, one cut off by the end of the video, and one with a fade. The
// names become part of the test names, where GoogleTest accepts no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Placements, AudioReplacerLatePlacement,
                         ::testing::Values(LatePlacementCase{"at10sWithoutFade", 10.0},
                                           LatePlacementCase{"atTheVeryEnd", 11.5},
                                           LatePlacementCase{"inTheMiddleWithFade", 4.0, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The first three numbers go in, and start and end are the used part expected back.
struct TrimCase {
    const char *name;
    double trimStart, trimEnd, audioDuration;
    double start, end;
};

class AudioClipTrims : public ::testing::TestWithParam<TrimCase> {};

TEST_P(AudioClipTrims, UsedPartIsLimitedToTheAudio)
{
    AudioClip clip(QUuid::createUuid(), QUuid::createUuid(), QUrl(), QStringLiteral("a"), 10);
    clip.trimStart = GetParam().trimStart;
    clip.trimEnd = GetParam().trimEnd;
    // The limit is the length passed here, not the 10 given to the constructor: "endPastAudio"
    // asks for 5 to 8 of 6 s and gets 5 to 6.
    const auto [start, end] = clip.effectiveTrim(GetParam().audioDuration);
    EXPECT_DOUBLE_EQ(start, GetParam().start);
    EXPECT_DOUBLE_EQ(end, GetParam().end);
}

// A start below 0 becomes 0, and one past the audio becomes its end, leaving an empty part (10 to
// 10). An end before the start is not swapped but replaced by the end of the audio, so 4 to 2
// becomes 4 to 10. A negative length counts as 0.
INSTANTIATE_TEST_SUITE_P(Cases, AudioClipTrims,
                         ::testing::Values(TrimCase{"inside", 1, 3, 10, 1, 3}, TrimCase{"endPastAudio", 5, 8, 6, 5, 6},
                                           TrimCase{"negativeStart", -1, 2, 10, 0, 2},
                                           TrimCase{"endBeforeStart", 4, 2, 10, 4, 10},
                                           TrimCase{"startPastAudio", 12, 14, 10, 10, 10},
                                           TrimCase{"negativeDuration", 1, 2, -3, 0, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(AudioClip, NewClipUsesTheWholeFileFromTheStart)
{
    const AudioClip clip(QUuid::createUuid(), QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/a.wav")),
                         QStringLiteral("a.wav"), 7.5);
    EXPECT_EQ(clip.audioStart, 0);
    EXPECT_EQ(clip.trimStart, 0);
    EXPECT_EQ(clip.trimEnd, 7.5);
    EXPECT_FALSE(clip.loop);
    EXPECT_FALSE(clip.fade);
    EXPECT_EQ(clip.clipDuration(), 7.5);
    AudioClip reversed = clip;
    reversed.trimStart = 8;
    // A start of 8 lies past the trim end of 7.5, and the length stops at 0 instead of becoming
    // -0.5.
    EXPECT_EQ(reversed.clipDuration(), 0);
    EXPECT_NE(reversed, clip);
}

TEST(ReplaceAudioJob, OutputNameAndClass)
{
    const FileItem video(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/v/Interview.mov")),
                         FileKind::video, 0);
    // The video's own extension is dropped and the result is named .mp4, whatever the source was.
    EXPECT_EQ(ReplaceAudioJob::outputName(video), QStringLiteral("Interview new audio.mp4"));
    EXPECT_EQ(ReplaceAudioJob(video, {}).jobClass(), JobClass::heavy);
    EXPECT_EQ(ReplaceAudioJob(video, {}).source(), video);
}

} // namespace
