/*
 * Checks that changing the speed scales picture and sound alike and keeps what the source had. A
 * clip with a 440 Hz tone goes through VideoSpeedChanger, and the resulting composition is
 * measured for track lengths and then rendered to sound for its pitch. Separate tests cover a
 * source without sound, a turned one and one without video.
 */
#include "Tools/Video/Speed/VideoSpeedChanger.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"
#include "VideoToolFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace VideoToolFixtures;

struct SpeedCase {
    const char *name;
    double speed;
    // Goes to the renderer, not to VideoSpeedChanger: the composition holds the new timing, and
    // the pitch is settled when the sound is rendered.
    AudioTimePitchAlgorithm algorithm;
    double expectedFrequency;
};

class VideoSpeedChangerCases : public TestSandbox, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(VideoSpeedChangerCases, BothTracksAreScaledAndTheToneKeepsOrFollowsItsPitch)
{
    const SpeedCase &param = GetParam();
    const QString clip = solidClip(QStringLiteral("red"), QStringLiteral("160x120"), 440, 2.0);
    const Composition scaled = VideoSpeedChanger::composition(clip, param.speed, CancelToken::none());
    ASSERT_EQ(scaled.tracks().size(), 2);
    // The 2 s source lasts 1, 4, 0.5 or 8 s in the four cases.
    const double expected = 2.0 / param.speed;
    for (const CompositionTrack &track : scaled.tracks())
        EXPECT_NEAR(track.timeRange().duration.seconds(), expected, 0.03);
    const std::vector<float> sound = renderedSound(scaled, std::nullopt, param.algorithm);
    // The window grows with the result and leaves out a tenth at either end: 0.05 to 0.45 s at
    // speed 4.
    EXPECT_GT(rms(sound, 0.1 * expected, 0.9 * expected), 0.05);
    EXPECT_NEAR(dominantFrequency(sound, 0.1 * expected, 0.9 * expected), param.expectedFrequency,
                param.expectedFrequency * 0.04);
}

// Varispeed moves the pitch with the speed, 440 × 4 = 1760 and 440 × 0.25 = 110, while spectral
// holds it at 440.
INSTANTIATE_TEST_SUITE_P(
    Speeds, VideoSpeedChangerCases,
    ::testing::Values(SpeedCase{"doubleKeepsPitch", 2.0, AudioTimePitchAlgorithm::spectral, 440},
                      SpeedCase{"halfKeepsPitch", 0.5, AudioTimePitchAlgorithm::spectral, 440},
                      SpeedCase{"quadrupleFollows", 4.0, AudioTimePitchAlgorithm::varispeed, 1760},
                      SpeedCase{"quarterFollows", 0.25, AudioTimePitchAlgorithm::varispeed, 110}),
    [](const auto &info) { return std::string(info.param.name); });

class VideoSpeedChangerTest : public TestSandbox {};

TEST_F(VideoSpeedChangerTest, SilentAndPortraitSourcesKeepWhatTheyHave)
{
    const Composition silent = VideoSpeedChanger::composition(MediaFixtures::h264Silent(), 2.0, CancelToken::none());
    EXPECT_EQ(silent.tracks().size(), 1);
    EXPECT_NEAR(silent.duration().seconds(), 1.0, 0.03);
    const Composition portrait = VideoSpeedChanger::composition(MediaFixtures::rotated90(), 2.0, CancelToken::none());
    // The turn is carried by the track's preferred transform; if it were lost, the portrait clip
    // would be shown on its side.
    EXPECT_FALSE(portrait.tracks(TrackKind::video).first()->preferredTransform().isIdentity());
}

TEST_F(VideoSpeedChangerTest, FileWithoutVideoIsRefused)
{
    try {
        VideoSpeedChanger::composition(MediaFixtures::sineWav(), 2.0, CancelToken::none());
        FAIL() << "no error";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("This file has no video to speed up."));
    }
}

} // namespace
