/*
 * Checks how a watermark specification becomes a composition with overlays and, in one test, what
 * the rendered frame then shows. A test fills a WatermarkSpec, opens a clip or fixture, passes
 * both to VideoWatermarker::composition and inspects the overlays, render size and colour tags, or
 * the sentence of the error thrown. Two calls go lower: buildOverlay takes just a frame size, and
 * frame is pure arithmetic on a placement. The last test leaves the drawing aside and checks the
 * output name and class of the job that wraps it. Nothing here encodes a video.
 */
#include "Tools/Video/Watermark/VideoWatermarker.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/MediaAsset.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"
#include "Tools/Video/Watermark/WatermarkVideoJob.h"
#include "VideoToolFixtures.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace VideoToolFixtures;

class VideoWatermarkerTest : public TestSandbox {
protected:
    /// A 40×20 green logo image.
    QString logo()
    {
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(Qt::green);
        const QString file = path(QStringLiteral("logo.png"));
        image.save(file);
        return file;
    }

    // Builds an edit list holding the clip's first video track from time zero to its end, which
    // renderedFrame needs beside the VideoComposition. The source must have both a duration and a
    // video track, because both are dereferenced unchecked.
    static Composition wholeVideo(const QString &path)
    {
        const MediaAsset asset = MediaAsset::open(path, CancelToken::none());
        Composition composition;
        // The duration is rescaled to the composition's time base so that start and length of the
        // range count in the same units.
        const MediaTimeRange whole{MediaTime{0, compositionTimeBase}, asset.duration()->rescaled(compositionTimeBase)};
        composition.addTrack(TrackKind::video)->insertTimeRange(whole, path, *asset.firstTrack(TrackKind::video),
                                                                whole.start);
        return composition;
    }

    // Returns the user-facing sentence of a refusal. When composition succeeds the result is
    // empty, so a comparison with an expected sentence fails instead of passing unnoticed; an
    // exception of another type escapes and fails the test.
    static QString sentenceOf(const QString &source, const WatermarkSpec &spec)
    {
        try {
            VideoWatermarker::composition(MediaAsset::open(source, CancelToken::none()), spec);
        } catch (const ToolError &error) {
            return error.userMessage();
        }
        return {};
    }
};

TEST_F(VideoWatermarkerTest, LogoIsDrawnAtItsPlacementWithItsAspect)
{
    WatermarkSpec spec;
    spec.logoEnabled = true;
    spec.logoURL = QUrl::fromLocalFile(logo());
    // The first two values are the logo's centre as fractions of the frame and the third is its
    // width. On 160 × 120 the centre is (40, 30) and the width 40; the 40 × 20 image keeps its 2:1
    // shape, so the height is 20 and the top-left corner (20, 20).
    spec.logoPlacement = WatermarkPlacement{0.25, 0.25, 0.25, 1.0};
    const QString clip = solidClip(QStringLiteral("red"));
    const VideoComposition video = VideoWatermarker::composition(MediaAsset::open(clip, CancelToken::none()), spec);
    ASSERT_EQ(video.overlays.size(), 1);
    EXPECT_EQ(video.overlays.first().frame, QRectF(20, 20, 40, 20)); // 0.25 × 160 wide, half as high
    EXPECT_EQ(video.color, ColorTags{});                             // SDR: no tags added

    const QImage frame = renderedFrame(wholeVideo(clip), video, 0.5);
    // The points are the logo's centre, a spot just inside its top-left corner, one 5 pixels below
    // its bottom edge at y = 40, and one far away. Together they catch a logo that is shifted,
    // stretched or drawn too large.
    EXPECT_TRUE(near(frame, 40, 30, Qt::green));
    EXPECT_TRUE(near(frame, 22, 22, Qt::green));
    EXPECT_TRUE(near(frame, 40, 45, Qt::red));
    EXPECT_TRUE(near(frame, 120, 90, Qt::red));
}

TEST_F(VideoWatermarkerTest, HdrSourceIsToneMappedAndTaggedRec709)
{
    WatermarkSpec spec;
    spec.textEnabled = true;
    spec.text = QStringLiteral("  Pellovane  ");
    const VideoComposition video =
        VideoWatermarker::composition(MediaAsset::open(MediaFixtures::hlg(), CancelToken::none()), spec);
    // Transfer, primaries and matrix must all be set, whereas the SDR clip above leaves the colour
    // equal to a default ColorTags.
    EXPECT_EQ(video.color.transfer, QStringLiteral("bt709"));
    EXPECT_EQ(video.color.primaries, QStringLiteral("bt709"));
    EXPECT_EQ(video.color.matrix, QStringLiteral("bt709"));
    ASSERT_EQ(video.overlays.size(), 1);
}

TEST_F(VideoWatermarkerTest, TextSitsOnItsCentreAndScalesWithTheFrameHeight)
{
    WatermarkSpec spec;
    spec.textEnabled = true;
    spec.text = QStringLiteral("Hello");
    // A centre at 1.0 of the height puts the text on the bottom edge. The size 0.1 is taken of the
    // height here, not of the width as for a logo: 0.1 × 120 = 12 pixels.
    spec.textPlacement = WatermarkPlacement{0.5, 1.0, 0.1, 1.0};
    const QList<VideoOverlay> layers = VideoWatermarker::buildOverlay(QSize(160, 120), spec);
    ASSERT_EQ(layers.size(), 1);
    EXPECT_NEAR(layers.first().frame.center().y(), 120, 0.6); // its lower half lies below the frame
    EXPECT_NEAR(layers.first().frame.center().x(), 80, 0.6);
    // The limit is 90% of the frame width, plus 0.3 of the 12-pixel text size on either side, plus
    // one pixel for rounding: 144 + 7.2 + 1 = 152.2.
    EXPECT_LE(layers.first().frame.width(), 0.9 * 160 + 2 * 0.3 * 12 + 1);
}

TEST_F(VideoWatermarkerTest, NothingToDrawIsRefusedButAMissingLogoFileIsNot)
{
    const QString clip = solidClip(QStringLiteral("red"));
    WatermarkSpec spec;
    spec.textEnabled = true;
    // Text of nothing but spaces and line breaks counts as no text, even with textEnabled set.
    spec.text = QStringLiteral("  \n ");
    EXPECT_EQ(sentenceOf(clip, spec), QStringLiteral("Add a logo or some text to use as the watermark."));
    // The same blank specification gives a different sentence for a sound file, so the check for a
    // video track comes before the check for something to draw.
    EXPECT_EQ(sentenceOf(MediaFixtures::sineWav(), spec), QStringLiteral("This file has no video to watermark."));

    spec.logoEnabled = true;
    // No file is ever written at this path. Having a logo switched on is enough to pass the check,
    // and the image that cannot be loaded then adds no overlay.
    spec.logoURL = QUrl::fromLocalFile(path(QStringLiteral("deleted.png")));
    const VideoComposition video = VideoWatermarker::composition(MediaAsset::open(clip, CancelToken::none()), spec);
    EXPECT_TRUE(video.overlays.isEmpty());
}

TEST_F(VideoWatermarkerTest, PortraitVideoPlacesTheLogoOnTheUprightFrame)
{
    WatermarkSpec spec;
    spec.logoEnabled = true;
    spec.logoURL = QUrl::fromLocalFile(logo());
    spec.logoPlacement = WatermarkPlacement{0.5, 0.5, 0.5, 1.0};
    const VideoComposition video =
        VideoWatermarker::composition(MediaAsset::open(MediaFixtures::rotated90(), CancelToken::none()), spec);
    // Placement is measured on the upright 120 × 160 frame: width 0.5 × 120 = 60, height 30,
    // centre (60, 80), hence the corner (30, 65). Measured on 160 × 120 it would have been 80 × 40
    // at (40, 40).
    EXPECT_EQ(video.renderSize, QSize(120, 160));
    EXPECT_EQ(video.overlays.first().frame, QRectF(30, 65, 60, 30));
}

TEST(VideoWatermarker, FrameFollowsTheBottomUpRule)
{
    // 1920 × 1080, logo 422.4 wide and 100 high at (0.8, 0.85): x = 1536 − 211.2 → 1325; bottom-up
    // y = 162 − 50 = 112, so the top edge lies 1080 − 112 − 100 = 868 from the top.
    const QRectF rect =
        VideoWatermarker::frame(WatermarkPlacement{0.8, 0.85, 0.22, 0.9}, QSizeF(422.4, 100), QSizeF(1920, 1080));
    // The corner is rounded to whole pixels, 1324.8 becoming 1325, while the width keeps its
    // fraction.
    EXPECT_EQ(rect, QRectF(1325, 868, 422.4, 100));
}

TEST(WatermarkVideoJob, OutputNameDropsOnlyTheLastExtension)
{
    // The files under /v/ are not created here; the name is worked out from the item alone.
    const auto item = [](const QString &name) {
        return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/v/") + name), FileKind::video, 0);
    };
    // The extension becomes mp4 whatever the source had.
    EXPECT_EQ(WatermarkVideoJob::outputName(item(QStringLiteral("Holiday.mov"))),
              QStringLiteral("Holiday watermarked.mp4"));
    EXPECT_EQ(WatermarkVideoJob::outputName(item(QStringLiteral("clip.final.mp4"))),
              QStringLiteral("clip.final watermarked.mp4"));
    EXPECT_EQ(WatermarkVideoJob(item(QStringLiteral("a.mp4")), {}).jobClass(), JobClass::heavy);
}

} // namespace
