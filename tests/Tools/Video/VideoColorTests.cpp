/*
 * Checks how colour tags are read from a video track, when they count as HDR, and how the size and
 * layer transform of a tone-mapped composition are worked out. Parameterised cases open fixture
 * clips and compare the tags found with expected ones. The plain tests feed literal values to the
 * tag and size rules and need no files. The composition test brings both sides together: it opens
 * a turned clip and checks that canvas, rotation, scale and output tags agree.
 */
#include "Tools/Video/Color/VideoColor.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/MediaError.h"

#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <functional>

namespace {

struct ColorCase {
    const char *name;
    // Holds the fixture function rather than its result, because the cases are built before any
    // test body runs.
    std::function<QString()> make;
    VideoColor::Info expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ColorCase.
void PrintTo(const ColorCase &c, std::ostream *os)
{
    *os << c.name;
}

class VideoColorInfo : public TestSandbox, public ::testing::WithParamInterface<ColorCase> {};

} // namespace

TEST_P(VideoColorInfo, ReadsTheTagsAndTellsHdr)
{
    const ColorCase &c = GetParam();
    const MediaAsset asset = MediaAsset::open(c.make(), CancelToken::none());
    const VideoColor::Info info = VideoColor::info(*asset.firstTrack(TrackKind::video));
    EXPECT_EQ(info, c.expected);
    // An untagged track has an empty optional here, which compares unequal to both names, so HDR
    // is expected to be false.
    const bool hdr = c.expected.transferFunction == QStringLiteral("arib-std-b67")
                     || c.expected.transferFunction == QStringLiteral("smpte2084");
    EXPECT_EQ(info.isHDR(), hdr);
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, VideoColorInfo,
    ::testing::Values(ColorCase{"hlg", MediaFixtures::hlg, {"bt2020", "arib-std-b67", "bt2020nc"}},
                      ColorCase{"pq", MediaFixtures::pq, {"bt2020", "smpte2084", "bt2020nc"}},
                      ColorCase{"rec709", MediaFixtures::rec709, {"bt709", "bt709", "bt709"}},
                      ColorCase{"untagged", MediaFixtures::h264Silent, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(VideoColorRules, Bt2020WithoutHdrTransferIsNotHdr)
{
    // The extra parentheses keep the commas inside the braces from splitting the macro argument.
    EXPECT_FALSE((VideoColor::Info{"bt2020", "bt709", "bt2020nc"}.isHDR()));
    EXPECT_FALSE(VideoColor::Info{}.isHDR());
    EXPECT_TRUE((VideoColor::Info{std::nullopt, "smpte2084", std::nullopt}.isHDR()));
    MediaTrack audio;
    audio.kind = TrackKind::audio;
    EXPECT_EQ(VideoColor::info(audio), VideoColor::Info{});
}

TEST(VideoColorRules, EvenDimensions)
{
    // The magnitude is rounded down to an even number and raised to at least 2: -5 becomes 4, 427
    // becomes 426 and 0 becomes 2.
    const QList<std::pair<int, int>> cases{{-5, 4}, {-4, 4}, {-1, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 4}, {5, 4}, {427, 426}};
    for (const auto &[value, even] : cases)
        EXPECT_EQ(VideoColor::evenDimension(value), even) << value;
}

TEST(VideoColorRules, RenderSizeLimits)
{
    EXPECT_EQ(VideoColor::renderSize(QSize(3840, 2160), 1280), QSize(1280, 720));
    // The longer side meets the limit: 1000 × 1280 ÷ 3001 is about 426.5, and the width ends on
    // the even 426.
    EXPECT_EQ(VideoColor::renderSize(QSize(1000, 3001), 1280), QSize(426, 1280));
    EXPECT_EQ(VideoColor::renderSize(QSize(1920, 1080), 1920), QSize(1920, 1080));
    EXPECT_EQ(VideoColor::renderSize(QSize(1920, 1080), 4000), QSize(1920, 1080));
    // A limit of 0 counts as no limit, just as nullopt does.
    EXPECT_EQ(VideoColor::renderSize(QSize(1920, 1080), 0), QSize(1920, 1080));
    EXPECT_EQ(VideoColor::renderSize(QSize(1920, 1080), std::nullopt), QSize(1920, 1080));
    EXPECT_EQ(VideoColor::renderSize(QSize(1920, 1080), 1), QSize(2, 2));
}

class VideoColorComposition : public TestSandbox {};

TEST_F(VideoColorComposition, TagsRec709OverTheUprightTrack)
{
    const MediaAsset asset = MediaAsset::open(MediaFixtures::rotated90(), CancelToken::none());
    const VideoComposition composition = VideoColor::toneMapComposition(asset);
    EXPECT_EQ(composition.renderSize, QSize(120, 160));
    EXPECT_EQ(composition.frameDuration, (Rational{1, 25}));
    EXPECT_EQ(composition.color.transfer, QStringLiteral("bt709"));
    EXPECT_EQ(composition.color.primaries, QStringLiteral("bt709"));
    EXPECT_EQ(composition.color.matrix, QStringLiteral("bt709"));
    ASSERT_EQ(composition.instructions.size(), 1);
    const VideoInstruction &instruction = composition.instructions.first();
    EXPECT_NEAR(instruction.timeRange.duration.seconds(), *asset.durationSeconds(), 1.0 / 600);
    ASSERT_EQ(instruction.layers.size(), 1);
    EXPECT_EQ(instruction.layers.first().trackID, 1);
    const QTransform transform = instruction.layers.first().transforms.first().transform;
    // A quarter turn about the origin would leave the picture at negative coordinates, so the
    // transform also has to move it back.
    EXPECT_EQ(transform.mapRect(QRectF(0, 0, 160, 120)), QRectF(0, 0, 120, 160));

    const VideoComposition limited = VideoColor::toneMapComposition(asset, 80);
    // The longer side goes from 160 to 80, so the factor 0.5 has to appear both in the canvas and
    // in the layer transform.
    EXPECT_EQ(limited.renderSize, QSize(60, 80));
    EXPECT_EQ(limited.instructions.first().layers.first().transforms.first().transform.mapRect(QRectF(0, 0, 160, 120)),
              QRectF(0, 0, 60, 80));

    EXPECT_THROW(VideoColor::toneMapComposition(MediaAsset::open(MediaFixtures::sineWav(), CancelToken::none())),
                 MediaError);
}
