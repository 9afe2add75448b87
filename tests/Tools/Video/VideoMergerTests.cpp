/*
 * Checks that clips laid end to end keep their picture, sound and timing. Some tests take the
 * composition and video description from build and render them in memory, sampling pixels or sound
 * well inside a clip; the parameterised pair runs the full merge and measures the written file.
 * Source clips have one colour and, where asked for, a 440 Hz tone, so colour tells which clip is
 * on screen and the tone tells which one is heard. Refusals are compared by their user-facing
 * sentence.
 */
#include "Tools/Video/Merge/VideoMerger.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Support/ExportFixtures.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"
#include "VideoToolFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace VideoToolFixtures;

class VideoMergerTest : public TestSandbox {
protected:
    // Returns the text of the refusal, or an empty string when build succeeds, so a missing
    // refusal fails the caller's comparison. Exceptions of other types pass through and fail the
    // test.
    static QString sentenceOf(const QStringList &sources)
    {
        try {
            VideoMerger::build(sources, QSize(160, 120), 30, CancelToken::none());
        } catch (const ToolError &error) {
            return error.userMessage();
        }
        return {};
    }
};

TEST_F(VideoMergerTest, PortraitClipIsFittedBetweenBlackBarsAfterALandscapeOne)
{
    const QString red = solidClip(QStringLiteral("red"));
    const QString portrait = rotatedCopy(solidClip(QStringLiteral("blue")), QStringLiteral("blue-portrait.mp4"));
    auto [composition, video] = VideoMerger::build({red, portrait}, QSize(160, 120), 25, CancelToken::none());

    EXPECT_NEAR(composition.duration().seconds(), 2.0, 0.05);
    EXPECT_EQ(video.renderSize, QSize(160, 120));
    EXPECT_EQ(video.frameDuration, (Rational{1, 25}));
    EXPECT_EQ(video.color.transfer, QStringLiteral("bt709"));
    ASSERT_EQ(video.instructions.size(), 1);
    // One instruction covers the whole merge, and its first layer changes placement at the join by
    // holding a transform for each of the two clips.
    EXPECT_EQ(video.instructions.first().layers.first().transforms.size(), 2);

    const QImage first = renderedFrame(composition, video, 0.5);
    // Samples near both edges show that the landscape clip fills the canvas without bars.
    EXPECT_TRUE(near(first, 5, 60, Qt::red));
    EXPECT_TRUE(near(first, 155, 60, Qt::red));
    // Shown 120×160, scaled by 0.75 to 90×120 and centred: bars 35 wide on each side.
    const QImage second = renderedFrame(composition, video, 1.5);
    // The picture covers x from 35 to 125, so 80 and 40 fall inside it, while 5, 30 and 130 fall
    // on the bars.
    EXPECT_TRUE(near(second, 80, 60, Qt::blue));
    EXPECT_TRUE(near(second, 40, 60, Qt::blue));
    EXPECT_TRUE(near(second, 5, 60, Qt::black, 16));
    EXPECT_TRUE(near(second, 30, 60, Qt::black, 16));
    EXPECT_TRUE(near(second, 130, 60, Qt::black, 16));
}

TEST_F(VideoMergerTest, ClipWithoutSoundLeavesSilenceUnderItsPicture)
{
    const QString silent = solidClip(QStringLiteral("red"));
    const QString tone = solidClip(QStringLiteral("blue"), QStringLiteral("160x120"), 440);
    auto [composition, video] = VideoMerger::build({silent, tone}, QSize(160, 120), 30, CancelToken::none());
    EXPECT_EQ(video.frameDuration, (Rational{1, 30}));
    const std::vector<float> sound = renderedSound(composition, std::nullopt);
    // Both windows stay clear of the join at 1 s. If no gap were kept for the silent clip, the
    // tone would move forward into this first window.
    EXPECT_LT(rms(sound, 0.05, 0.95), 1e-4);
    EXPECT_GT(rms(sound, 1.1, 1.9), 0.05);
    EXPECT_NEAR(dominantFrequency(sound, 1.1, 1.9), 440, 15);
}

/// Two 1 s clips merged and written out, one of them without sound.
struct SilentClipCase {
    const char *name;
    bool firstHasSound;
};

class VideoMergerSilentClip : public VideoMergerTest, public ::testing::WithParamInterface<SilentClipCase> {};

TEST_P(VideoMergerSilentClip, TheSoundTrackSpansTheWholeMergeWithSilenceUnderTheSilentClip)
{
    const QString silent = solidClip(QStringLiteral("red"));
    const QString tone = solidClip(QStringLiteral("blue"), QStringLiteral("160x120"), 440);
    const bool first = GetParam().firstHasSound;
    const QString output = path(QStringLiteral("merged.mp4"));
    VideoMerger().merge(first ? QStringList{tone, silent} : QStringList{silent, tone}, QSize(160, 120), 25, output,
                        {}, CancelToken());

    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("video")), 2.0, 0.05);
    // The sound has to last 2 s in both orders: with the silent clip last, a track that ended with
    // the tone would be about 1 s long.
    EXPECT_NEAR(ExportFixtures::streamDuration(output, QStringLiteral("audio")), 2.0, 0.05);
    // With the tone first, the 0.8 s windows run from 0.1 to 0.9 for sound and from 1.1 to 1.9 for
    // silence; in the other order they swap.
    const double toneFrom = first ? 0.1 : 1.1;
    const double silenceFrom = first ? 1.1 : 0.1;
    const ExportFixtures::Tone heard = ExportFixtures::tone(output, toneFrom, 0.8);
    EXPECT_GT(heard.rmsDb, -30.0);
    EXPECT_NEAR(heard.frequency, 440, 22);
    EXPECT_LT(ExportFixtures::tone(output, silenceFrom, 0.8).rmsDb, -60.0);
}

INSTANTIATE_TEST_SUITE_P(Clips, VideoMergerSilentClip,
                         ::testing::Values(SilentClipCase{"firstSilent", false}, SilentClipCase{"secondSilent", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(VideoMergerTest, FrameRateIsHeldBetween24And60)
{
    const QString a = solidClip(QStringLiteral("red"));
    const QString b = solidClip(QStringLiteral("blue"));
    // A rate of 12 is raised to 24 and 120 is lowered to 60, while the 25 and 30 used in the tests
    // above pass unchanged.
    EXPECT_EQ(VideoMerger::build({a, b}, QSize(160, 120), 12, CancelToken::none()).second.frameDuration,
              (Rational{1, 24}));
    EXPECT_EQ(VideoMerger::build({a, b}, QSize(160, 120), 120, CancelToken::none()).second.frameDuration,
              (Rational{1, 60}));
}

TEST_F(VideoMergerTest, RefusesTooFewSourcesAndFilesWithoutVideo)
{
    const QString clip = solidClip(QStringLiteral("red"));
    EXPECT_EQ(sentenceOf({clip}), QStringLiteral("Add at least two videos to merge."));
    // Two sources satisfy the count rule, so this call gets as far as the check for a video track.
    EXPECT_EQ(sentenceOf({clip, MediaFixtures::sineWav()}), QStringLiteral("One of the files has no video to merge."));
}

} // namespace
