/*
 * Renders small compositions of sine tones to samples and measures the result, next to direct
 * checks of the gain curve and of the filter chains used for speed changes. Clips are placed on
 * composition tracks, optionally scaled or given a mix, and an AudioMixRenderer is drained block
 * by block into one list of floats. Loudness (rms) and dominant frequency over chosen time windows
 * then show which clip sounds where, how loud and at what pitch. Expected values come from
 * arithmetic on the times, speeds and tones, not from stored recordings.
 */
#include "Platform/Media/AudioMixRenderer.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/AudioTimeScaler.h"
#include "Platform/Media/MediaAsset.h"
#include "Support/Measurements.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Measurements::dominantFrequency;
using Measurements::rms;

// Used for the source tones and for the output alike, so an unscaled clip needs no rate
// conversion. The chain strings further down spell out multiples of it and must change with it.
constexpr int rate = 44100;

MediaTime at(double seconds)
{
    return CompositionTime::fromSeconds(seconds);
}

// The frequency is part of the file name, so two tones in one test are two different files.
QString tone(int frequency)
{
    return MediaFixtures::clip(QStringLiteral("tone-%1.wav").arg(frequency),
                               MediaFixtures::sineSource(1.0, rate, frequency));
}

// The file must have an audio track, because the result of firstTrack is dereferenced without a
// check.
MediaTrack audioTrack(const QString &path)
{
    return *MediaAsset::open(path, CancelToken::none()).firstTrack(TrackKind::audio);
}

/// The first channel of everything the renderer gives.
std::vector<float> renderAll(AudioMixRenderer &renderer)
{
    std::vector<float> samples;
    std::int64_t expected = 0;
    while (std::optional<AudioBuffer> block = renderer.next()) {
        // Block times count frames, so each block must start exactly where the one before it
        // ended; a gap or an overlap fails here.
        EXPECT_EQ(block->time().value, expected);
        expected += block->frameCount();
        // Reading frameCount() floats from plane 0 gives one channel only while the blocks hold
        // planar float samples.
        const auto *first = reinterpret_cast<const float *>(block->plane(0));
        samples.insert(samples.end(), first, first + block->frameCount());
    }
    return samples;
}

TEST(AudioMixGain, VolumeOutsideRampsAndStraightLineInside)
{
    // A ramp replaces the volume instead of multiplying it: halfway, at 3 s, the gain is 0.5 and
    // not 0.4. Its range includes the start but not the end, so 2 s gives 1.0, 3.999 s gives 1 -
    // 1.999 / 2 = 0.0005, and 4 s is back at the volume of 0.8.
    AudioMixInputParameters parameters;
    parameters.volume = 0.8;
    parameters.ramps << VolumeRamp{CompositionTime::range(2, 4), 1.0, 0.0};
    EXPECT_DOUBLE_EQ(audioMixGainAt(parameters, 1.0), 0.8);
    EXPECT_DOUBLE_EQ(audioMixGainAt(parameters, 2.0), 1.0);
    EXPECT_DOUBLE_EQ(audioMixGainAt(parameters, 3.0), 0.5);
    EXPECT_NEAR(audioMixGainAt(parameters, 3.999), 0.0005, 1e-9);
    EXPECT_DOUBLE_EQ(audioMixGainAt(parameters, 4.0), 0.8);
}

struct ScaleCase {
    const char *name;
    double speed;
    AudioTimePitchAlgorithm algorithm;
    QString chain;
};

class AudioTimeScalerChains : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(AudioTimeScalerChains, AtempoIsChainedOutsideItsRangeAndVarispeedResamples)
{
    EXPECT_EQ(AudioTimeScaler::filterChain(GetParam().speed, GetParam().algorithm, rate), GetParam().chain);
}

// The atempo factors multiply to the speed, each staying within 0.5 to 2: 3 becomes 2 × 1.5 and
// 0.25 becomes 0.5 × 0.5. Varispeed instead declares the samples to be at speed × rate, 2 × 44100
// = 88200, and resamples to 44100, which moves pitch and length together. The names become part of
// the test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Chains, AudioTimeScalerChains,
    ::testing::Values(
        ScaleCase{"double", 2.0, AudioTimePitchAlgorithm::spectral, QStringLiteral("atempo=2")},
        ScaleCase{"half", 0.5, AudioTimePitchAlgorithm::spectral, QStringLiteral("atempo=0.5")},
        ScaleCase{"quadruple", 4.0, AudioTimePitchAlgorithm::spectral, QStringLiteral("atempo=2,atempo=2")},
        ScaleCase{"triple", 3.0, AudioTimePitchAlgorithm::spectral, QStringLiteral("atempo=2,atempo=1.5")},
        ScaleCase{"quarter", 0.25, AudioTimePitchAlgorithm::spectral, QStringLiteral("atempo=0.5,atempo=0.5")},
        ScaleCase{"varispeedDouble", 2.0, AudioTimePitchAlgorithm::varispeed,
                  QStringLiteral("asetrate=88200,aresample=44100")},
        ScaleCase{"varispeedQuarter", 0.25, AudioTimePitchAlgorithm::varispeed,
                  QStringLiteral("asetrate=11025,aresample=44100")}),
    [](const auto &info) { return std::string(info.param.name); });

class AudioMixRendererTest : public TestSandbox {};

TEST_F(AudioMixRendererTest, TracksSoundOnlyWhereTheirSegmentsLieAndMixTogether)
{
    const QString low = tone(440);
    const QString high = tone(1000);
    Composition composition;
    composition.addTrack(TrackKind::audio)->insertTimeRange(CompositionTime::range(0, 1), low, audioTrack(low), at(0));
    // The second clip starts at 1.5 s and is only 0.5 s of its file; the output lasts 3 s.
    composition.addTrack(TrackKind::audio)->insertTimeRange(CompositionTime::range(0, 0.5), high, audioTrack(high),
                                                            at(1.5));
    // The requested 3 s run past the last clip, which ends at 2 s; the renderer has to fill the
    // rest with silence instead of stopping early.
    AudioMixRenderer renderer(composition, std::nullopt, at(3), {rate, 2}, CancelToken::none());
    EXPECT_EQ(renderer.totalFrames(), 3 * rate);
    const std::vector<float> samples = renderAll(renderer);
    ASSERT_EQ(samples.size(), size_t(3 * rate));
    // The windows keep at least 0.05 s away from the points where a clip starts or ends, so edge
    // effects there do not disturb the measurements.
    EXPECT_GT(rms(samples, 0.1, 0.9), 0.05);
    EXPECT_NEAR(dominantFrequency(samples, 0.1, 0.9), 440, 10);
    EXPECT_LT(rms(samples, 1.05, 1.45), 1e-4);
    EXPECT_NEAR(dominantFrequency(samples, 1.55, 1.95), 1000, 15);
    EXPECT_LT(rms(samples, 2.05, 3.0), 1e-4);
}

TEST_F(AudioMixRendererTest, FadeRampLowersTheLevelToSilence)
{
    const QString low = tone(440);
    Composition composition;
    CompositionTrack *track = composition.addTrack(TrackKind::audio);
    track->insertTimeRange(CompositionTime::range(0, 1), low, audioTrack(low), at(0));
    AudioMix mix;
    // The parameters find their track by its id, so the track must be added before the mix is
    // built.
    mix.inputParameters << AudioMixInputParameters{track->trackID(), 1.0,
                                                   {VolumeRamp{CompositionTime::range(0.5, 1.0), 1.0, 0.0}}};
    AudioMixRenderer renderer(composition, mix, at(1), {rate, 1}, CancelToken::none());
    const std::vector<float> samples = renderAll(renderer);
    // The level before the ramp is the reference, which keeps the checks independent of how loud
    // the source tone is.
    const double full = rms(samples, 0.1, 0.4);
    EXPECT_GT(full, 0.05);
    // From 0.55 to 0.65 s the gain falls from 0.9 to 0.7, about 0.8 on average, inside the
    // accepted 0.77 to 0.93. In the last 0.05 s it falls from 0.1 to 0, an rms near 0.06.
    EXPECT_NEAR(rms(samples, 0.55, 0.65), full * 0.85, full * 0.08);
    EXPECT_LT(rms(samples, 0.95, 1.0), full * 0.1);
}

// With the spectral algorithm the expected frequency stays at the source's 440 Hz; with varispeed
// it is 440 × speed, so 3 gives 1320 and 0.25 gives 110.
struct SpeedCase {
    const char *name;
    double speed;
    AudioTimePitchAlgorithm algorithm;
    double expectedFrequency;
};

class AudioMixRendererSpeeds : public AudioMixRendererTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AudioMixRendererSpeeds, ScaledSegmentLastsItsNewLengthWithThePitchKeptOrFollowing)
{
    const SpeedCase &param = GetParam();
    const QString low = tone(440);
    Composition composition;
    CompositionTrack *track = composition.addTrack(TrackKind::audio);
    track->insertTimeRange(CompositionTime::range(0, 1), low, audioTrack(low), at(0));
    const double length = 1.0 / param.speed;
    // Scaling comes after the insertion, since it stretches what already lies in the range, and
    // before the renderer is made, since composition.duration() supplies the output length.
    track->scaleTimeRange(CompositionTime::range(0, 1), at(length));
    AudioMixRenderer::Settings settings{rate, 2, param.algorithm};
    AudioMixRenderer renderer(composition, std::nullopt, composition.duration(), settings, CancelToken::none());
    const std::vector<float> samples = renderAll(renderer);
    // At speed 0.25 the second of sound must last 4 s; the tolerance of 0.002 s is about 88
    // frames.
    EXPECT_NEAR(double(samples.size()) / rate, length, 0.002);
    // The window scales with the new length, covering its middle 80 percent: 0.025 to 0.225 s at
    // speed 4.
    EXPECT_GT(rms(samples, 0.1 * length, 0.9 * length), 0.05) << "sound must last the whole new length";
    EXPECT_NEAR(dominantFrequency(samples, 0.1 * length, 0.9 * length), param.expectedFrequency,
                param.expectedFrequency * 0.04);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, AudioMixRendererSpeeds,
    ::testing::Values(SpeedCase{"doubleKeepsPitch", 2.0, AudioTimePitchAlgorithm::spectral, 440},
                      SpeedCase{"halfKeepsPitch", 0.5, AudioTimePitchAlgorithm::spectral, 440},
                      SpeedCase{"quadrupleChainedKeepsPitch", 4.0, AudioTimePitchAlgorithm::spectral, 440},
                      SpeedCase{"tripleVarispeedRaisesPitch", 3.0, AudioTimePitchAlgorithm::varispeed, 1320},
                      SpeedCase{"quarterVarispeedLowersPitch", 0.25, AudioTimePitchAlgorithm::varispeed, 110}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
