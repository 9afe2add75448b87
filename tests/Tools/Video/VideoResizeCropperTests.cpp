/*
 * Checks that a crop rectangle and an output size become the right canvas and layer transform.
 * Tests open a clip, ask for its VideoComposition, render that over the untouched file and sample
 * pixels. The source is half red and half blue, so the colour at a point shows which part of the
 * picture the crop took. Limits and the display size are checked on the numbers alone, without
 * rendering.
 */
#include "Tools/Video/ResizeCrop/VideoResizeCropper.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/MediaAsset.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"
#include "VideoToolFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace VideoToolFixtures;

class VideoResizeCropperTest : public TestSandbox {
protected:
    // Places the tracks of the file at time zero for the file's full length, so a time in the
    // rendered result is the same time in the file and any cropping comes from the
    // VideoComposition. The asset has to report a duration, since it is dereferenced here.
    static Composition wholeFile(const QString &path)
    {
        const MediaAsset asset = MediaAsset::open(path, CancelToken::none());
        Composition composition;
        const MediaTimeRange whole{MediaTime{0, compositionTimeBase}, asset.duration()->rescaled(compositionTimeBase)};
        for (const MediaTrack &track : asset.tracks())
            composition.addTrack(track.kind)->insertTimeRange(whole, path, track, whole.start);
        return composition;
    }
};

TEST_F(VideoResizeCropperTest, RightHalfCropShowsOnlyTheBlueHalfAtTheOutputSize)
{
    const QString clip = halvesClip();
    const MediaAsset asset = MediaAsset::open(clip, CancelToken::none());
    const VideoComposition video =
        VideoResizeCropper::composition(asset, QRectF(0.5, 0, 0.5, 1), QSizeF(80, 120));
    EXPECT_EQ(video.renderSize, QSize(80, 120));
    EXPECT_EQ(video.frameDuration, (Rational{1, 25}));
    EXPECT_EQ(video.color.transfer, QStringLiteral("bt709"));
    const QImage frame = renderedFrame(wholeFile(clip), video, 0.5);
    ASSERT_EQ(frame.size(), QSize(80, 120));
    // x = 2 lies close to the seam, where a crop starting a few pixels too far left would show
    // red.
    for (int x : {2, 40, 77})
        EXPECT_TRUE(near(frame, x, 60, Qt::blue)) << x;
}

TEST_F(VideoResizeCropperTest, CropMeasuredFromTheTopOfTheUprightPicture)
{
    // The top quarter of a portrait picture: stored 160×120 turned to 120×160; a red clip has no top or
    // bottom to tell apart, so use halves turned: its red half ends up on top.
    const QString portrait = rotatedCopy(halvesClip(), QStringLiteral("halves-portrait.mp4"));
    const MediaAsset asset = MediaAsset::open(portrait, CancelToken::none());
    const QImage whole = renderedFrame(
        wholeFile(portrait), VideoResizeCropper::composition(asset, QRectF(0, 0, 1, 1), QSizeF(120, 160)), 0.5);
    ASSERT_EQ(whole.size(), QSize(120, 160));
    // The top colour is read from the full picture, so the crop checks below hold whichever way
    // the clip was turned.
    const QColor top = whole.pixelColor(60, 10);
    const QColor bottom = whole.pixelColor(60, 150);
    ASSERT_NE(top.red() > top.blue(), bottom.red() > bottom.blue()) << "the halves lie above one another";

    // A quarter of 160 rows is 40, well within the 80 rows of the upper half; measured from the
    // bottom, the crop would show the other colour.
    const VideoComposition topQuarter =
        VideoResizeCropper::composition(asset, QRectF(0, 0, 1, 0.25), QSizeF(120, 40));
    const QImage cropped = renderedFrame(wholeFile(portrait), topQuarter, 0.5);
    ASSERT_EQ(cropped.size(), QSize(120, 40));
    EXPECT_TRUE(near(cropped, 60, 20, top));
    EXPECT_TRUE(near(cropped, 5, 35, top));
}

TEST_F(VideoResizeCropperTest, StretchesToATypedSizeOfAnotherShapeAndKeepsAtLeastTwoPixels)
{
    const QString clip = halvesClip();
    const MediaAsset asset = MediaAsset::open(clip, CancelToken::none());
    const VideoComposition stretched = VideoResizeCropper::composition(asset, QRectF(0, 0, 0.5, 1), QSizeF(200, 50));
    const QImage frame = renderedFrame(wholeFile(clip), stretched, 0.2);
    ASSERT_EQ(frame.size(), QSize(200, 50));
    // The 80-pixel crop is stretched 2.5 times, so x = 195 comes from 195 ÷ 2.5 = 78, still left
    // of the seam at 80.
    EXPECT_TRUE(near(frame, 195, 25, Qt::red));
    // A crop narrower than 2 pixels is drawn 2 pixels wide; the canvas is never below 2.
    const VideoComposition sliver = VideoResizeCropper::composition(asset, QRectF(0, 0, 0.001, 1), QSizeF(0, 0));
    EXPECT_EQ(sliver.renderSize, QSize(2, 2));
    // The crop starts out as 0.001 × 160 = 0.16 pixels wide; without the minimum the factor would
    // be 2 ÷ 0.16 = 12.5.
    const QTransform transform = sliver.instructions.first().layers.first().transforms.first().transform;
    EXPECT_DOUBLE_EQ(transform.m11(), 1.0); // 2 ÷ 2
}

TEST_F(VideoResizeCropperTest, FileWithoutVideoIsRefused)
{
    const MediaAsset asset = MediaAsset::open(MediaFixtures::sineWav(), CancelToken::none());
    try {
        VideoResizeCropper::composition(asset, QRectF(0, 0, 1, 1), QSizeF(100, 100));
        // FAIL returns from the test rather than throwing, so it does not end up in the handler
        // below.
        FAIL() << "no error";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("This file has no video to crop."));
    }
}

TEST(VideoResizeCropper, DisplaySizeOfAPortraitPhoneVideo)
{
    // This matrix sends (x, y) to (1080 - y, x), so the 1920×1080 picture covers 0 to 1080 across
    // and 0 to 1920 down.
    EXPECT_EQ(VideoResizeCropper::displaySize(QSizeF(1920, 1080), QTransform(0, 1, -1, 0, 1080, 0)),
              QSizeF(1080, 1920));
}

} // namespace
