/*
 * Checks where a composition's pictures land on the canvas and in which colours, first with
 * painted images and then with real clips. CompositionRenderer draws one frame for a given time
 * from a map of track ID to picture, so its tests compare single pixels with little tolerance.
 * ComposedVideoSource reads the clips behind the tracks and hands out finished frames through
 * next() until it returns nothing. Its tests allow more colour error, since their pictures have
 * been through a video codec. The helpers build plain pictures and a video composition with one
 * layer and one instruction.
 */
#include "Platform/Media/CompositionRenderer.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/ComposedVideoSource.h"
#include "Platform/Media/MediaAsset.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

MediaTime at(double seconds)
{
    return CompositionTime::fromSeconds(seconds);
}

QImage solid(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGBA8888);
    image.fill(color);
    return image;
}

/// A picture whose left half is red and right half blue.
QImage halves(QSize size)
{
    QImage image = solid(size, Qt::red);
    QPainter painter(&image);
    painter.fillRect(QRect(size.width() / 2, 0, size.width() / 2, size.height()), Qt::blue);
    return image;
}

// The single instruction runs from 0 to `seconds`; times after that have no instruction. The frame
// duration keeps its default, so tests that count frames set it themselves.
VideoComposition oneLayer(QSize renderSize, VideoLayerInstruction layer, double seconds = 1.0)
{
    VideoComposition composition;
    composition.renderSize = renderSize;
    VideoInstruction instruction;
    instruction.timeRange = CompositionTime::range(0, seconds);
    instruction.layers << layer;
    composition.instructions << instruction;
    return composition;
}

// Compares red, green and blue but not alpha. The point is added to each message because some
// callers check several points in a loop and the line number alone would not tell them apart.
void expectColor(const QImage &frame, QPoint point, QColor expected, int tolerance = 12)
{
    const QColor got = frame.pixelColor(point);
    EXPECT_NEAR(got.red(), expected.red(), tolerance) << "at " << point.x() << "," << point.y();
    EXPECT_NEAR(got.green(), expected.green(), tolerance) << "at " << point.x() << "," << point.y();
    EXPECT_NEAR(got.blue(), expected.blue(), tolerance) << "at " << point.x() << "," << point.y();
}

TEST(CompositionRenderer, PortraitPictureIsTurnedScaledToFitAndCentredOnBlack)
{
    // Stored 160×120 with a quarter turn (shown 120×160) on a 160×120 canvas: scale 0.75, drawn 90 wide.
    const QSize stored(160, 120);
    // Turns the stored picture and moves it back to the origin, so the scale and shift that follow
    // can treat it as an ordinary 120×160 picture.
    const QTransform upright = transformForRotation(90, false, stored);
    const double k = 0.75;
    VideoLayerInstruction layer;
    layer.trackID = 1;
    // Qt applies the left factor of a product first: turn, then scale, then shift. The shift is
    // therefore in canvas pixels, (160 − 120 × 0.75) / 2 = 35, and the picture covers x = 35 to
    // 125.
    layer.transforms << TimedTransform{at(0), upright * QTransform::fromScale(k, k)
                                                  * QTransform::fromTranslate((160 - 120 * k) / 2, 0)};
    const CompositionRenderer renderer(oneLayer(QSize(160, 120), layer));
    // The key of the map is the track ID and has to match the layer's trackID for the picture to
    // be drawn.
    const QImage frame = renderer.render(at(0.5), {{1, solid(stored, Qt::red)}});

    ASSERT_EQ(frame.size(), QSize(160, 120));
    expectColor(frame, QPoint(10, 60), Qt::black);
    // The points 33 and 37 lie on either side of the left edge at 35, and 122 and 127 on either
    // side of the right edge at 125, so an error of a few pixels in scale or centring shows.
    expectColor(frame, QPoint(33, 60), Qt::black);
    expectColor(frame, QPoint(37, 60), Qt::red);
    expectColor(frame, QPoint(122, 60), Qt::red);
    expectColor(frame, QPoint(127, 60), Qt::black);
}

TEST(CompositionRenderer, CropTranslateAndScaleShowOnlyTheCroppedRegion)
{
    // Keep the right half (blue) of a 160×120 picture and stretch it over an 80×120 canvas... then 160×240.
    VideoLayerInstruction layer;
    layer.trackID = 3;
    // The shift acts before the scale: x = 80 goes to 0 and x = 160 to (160 − 80) × 2 = 160, while
    // the red half ends up left of the canvas. With the order reversed x = 80 would go to 80, and
    // red would show in the left half.
    layer.transforms << TimedTransform{at(0), QTransform::fromTranslate(-80, 0) * QTransform::fromScale(2, 2)};
    const CompositionRenderer renderer(oneLayer(QSize(160, 240), layer));
    const QImage frame = renderer.render(at(0), {{3, halves(QSize(160, 120))}});
    // Two opposite corners and the centre, enough to show that blue reaches across the whole
    // canvas with no red strip or black edge.
    for (const QPoint point : {QPoint(1, 1), QPoint(80, 120), QPoint(158, 238)})
        expectColor(frame, point, Qt::blue);
}

TEST(CompositionRenderer, LayerCropLimitsWhatIsDrawn)
{
    VideoLayerInstruction layer;
    layer.trackID = 1;
    // Without a transform, picture and canvas coordinates are the same, so the crop ends at canvas
    // x = 80 and the point at x = 120 keeps the background.
    layer.crop = QRectF(0, 0, 80, 120); // the red half only
    const CompositionRenderer renderer(oneLayer(QSize(160, 120), layer));
    const QImage frame = renderer.render(at(0), {{1, halves(QSize(160, 120))}});
    expectColor(frame, QPoint(40, 60), Qt::red);
    expectColor(frame, QPoint(120, 60), Qt::black);
}

TEST(CompositionRenderer, OpacityOfLayersAndOverlaysBlendsOverTheBackground)
{
    VideoLayerInstruction layer;
    layer.trackID = 1;
    layer.opacity = 0.5;
    VideoComposition composition = oneLayer(QSize(160, 120), layer);
    // The 20×10 image is stretched to its 40×20 frame, which covers x = 100 to 140 and y = 10 to
    // 30. The point (120, 20) is its centre.
    composition.overlays << VideoOverlay{solid(QSize(20, 10), Qt::white), QRectF(100, 10, 40, 20), 0.5};
    const CompositionRenderer renderer(composition);
    const QImage frame = renderer.render(at(0), {{1, solid(QSize(160, 120), Qt::red)}});
    // Half of 255 over black is 127.5, which gives the 128 used here.
    expectColor(frame, QPoint(20, 60), QColor(128, 0, 0));
    // White at half over dark red: 128 + (255 − 128) / 2 in red, 128 in green and blue.
    expectColor(frame, QPoint(120, 20), QColor(191, 128, 128));
    expectColor(frame, QPoint(120, 40), QColor(128, 0, 0)); // below the overlay's frame
}

TEST(CompositionRenderer, ExtraOverlaysAreDrawnAfterTheCompositionsOwn)
{
    // There are no instructions and no track pictures, which shows that overlays are drawn even
    // when nothing lies beneath them.
    VideoComposition composition;
    composition.renderSize = QSize(64, 48);
    composition.overlays << VideoOverlay{solid(QSize(4, 4), Qt::red), QRectF(0, 0, 64, 48), 1.0};
    const CompositionRenderer renderer(composition);
    // The extra overlay covers only x = 0 to 32. Green at x = 10 proves that it lies on top, and
    // red at x = 50 that the composition's own overlay was still drawn.
    const QImage frame = renderer.render(at(0), {}, {VideoOverlay{solid(QSize(4, 4), Qt::green), QRectF(0, 0, 32, 48), 1.0}});
    expectColor(frame, QPoint(10, 10), Qt::green);
    expectColor(frame, QPoint(50, 10), Qt::red);
}

TEST(CompositionRenderer, TransformTimelineAndGapsAndBackground)
{
    VideoLayerInstruction layer;
    layer.trackID = 1;
    layer.transforms << TimedTransform{at(0), QTransform()} << TimedTransform{at(1), QTransform::fromTranslate(80, 0)};
    // A transform holds from its own time until the next one starts, with no blending between
    // them: 0.99 s still gives the first, and exactly 1 s already gives the second.
    EXPECT_EQ(CompositionRenderer::transformAt(layer, at(0.99)), QTransform());
    EXPECT_EQ(CompositionRenderer::transformAt(layer, at(1)), QTransform::fromTranslate(80, 0));
    // A layer with no transforms at all is drawn as it is.
    EXPECT_EQ(CompositionRenderer::transformAt(VideoLayerInstruction{}, at(1)), QTransform());

    VideoComposition composition = oneLayer(QSize(160, 120), layer, 2.0);
    // The background colour belongs to the instruction, so it applies only within that
    // instruction's time range.
    composition.instructions.first().backgroundColor = Qt::green;
    const CompositionRenderer renderer(composition);
    // At 1.5 s the second transform is in force and moves the 80 wide picture to x = 80 to 160.
    const QImage late = renderer.render(at(1.5), {{1, solid(QSize(80, 120), Qt::red)}});
    expectColor(late, QPoint(40, 60), Qt::green); // moved right: the background shows
    expectColor(late, QPoint(120, 60), Qt::red);
    // A track with no picture (a gap) shows the background; past every instruction the frame is black.
    expectColor(renderer.render(at(0.5), {}), QPoint(40, 60), Qt::green);
    // 2.5 s lies after the instruction's end at 2 s. The picture is supplied all the same but not
    // drawn, and the green background is gone too.
    expectColor(renderer.render(at(2.5), {{1, solid(QSize(80, 120), Qt::red)}}), QPoint(40, 60), Qt::black);
}

// --- Reading real clips through a composition.

class ComposedVideoSourceTest : public TestSandbox {};

TEST_F(ComposedVideoSourceTest, TwoClipsFollowEachOtherAtTheCompositionsFrameRate)
{
    // The clips differ in frame rate, 24 and 25, and neither matches the 30 of the output, so the
    // source has to choose the clip frame for each output time.
    const QString red = MediaFixtures::clip(QStringLiteral("red-1s-24fps.mp4"),
                                            {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                             QStringLiteral("color=c=red:s=160x120:r=24:d=1"),
                                             QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")});
    const QString blue = MediaFixtures::clip(QStringLiteral("blue-1s-120x160.mp4"),
                                             {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                              QStringLiteral("color=c=blue:s=120x160:r=25:d=1"),
                                              QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")});
    // An empty path means that the clip could not be made; going on would only give misleading
    // failures further down.
    ASSERT_FALSE(red.isEmpty());
    ASSERT_FALSE(blue.isEmpty());

    Composition composition;
    CompositionTrack *track = composition.addTrack(TrackKind::video);
    VideoLayerInstruction layer;
    layer.trackID = track->trackID();
    MediaTime cursor = at(0);
    for (const QString &path : {red, blue}) {
        const MediaAsset asset = MediaAsset::open(path, CancelToken::none());
        const MediaTrack video = *asset.firstTrack(TrackKind::video);
        composition.track(layer.trackID)->insertTimeRange(CompositionTime::range(0, 1), path, video, cursor);
        const double k = std::min(160.0 / video.displaySize.width(), 120.0 / video.displaySize.height());
        // The blue portrait clip is scaled by 0.75 to 90×120 and starts at x = 35, which leaves
        // the bars tested at x = 10 and x = 150. The red clip has scale 1 and no shift.
        layer.transforms << TimedTransform{cursor, QTransform::fromScale(k, k)
                                                       * QTransform::fromTranslate((160 - video.displaySize.width() * k) / 2,
                                                                                   (120 - video.displaySize.height() * k) / 2)};
        cursor = CompositionTime::plus(cursor, at(1));
    }
    VideoComposition video = oneLayer(QSize(160, 120), layer, 2.0);
    video.frameDuration = Rational{1, 30};

    ComposedVideoSource source(composition, video, composition.duration(), CancelToken::none());
    // 2 s × 30 frames a second; the count is known before any frame has been read.
    EXPECT_EQ(source.frameCount(), 60);
    QList<VideoFrame> frames;
    while (std::optional<VideoFrame> frame = source.next())
        frames << *frame;
    // Has to stop the test on a mismatch, because frames 15 and 45 are indexed below.
    ASSERT_EQ(frames.size(), 60);
    // Frame times count in the composition's frame duration, not in the clips' own time bases: 45
    // × 1/30 s = 1.5 s, the middle of the blue clip.
    EXPECT_EQ(frames.at(45).time(), (MediaTime{45, Rational{1, 30}}));
    const QImage first = frames.at(15).toImage();
    ASSERT_EQ(first.size(), QSize(160, 120));
    // The wider tolerance allows for the conversion to YUV and the lossy coding that these
    // pictures have been through.
    expectColor(first, QPoint(10, 60), QColor(Qt::red), 30);
    const QImage second = frames.at(45).toImage();
    expectColor(second, QPoint(80, 60), QColor(Qt::blue), 30);
    expectColor(second, QPoint(10, 60), Qt::black, 20); // the portrait clip has bars left and right
    expectColor(second, QPoint(150, 60), Qt::black, 20);
}

TEST_F(ComposedVideoSourceTest, OverlayProviderChangesOpacityFromFrameToFrame)
{
    const QString clip = MediaFixtures::clip(QStringLiteral("black-1s.mp4"),
                                             {"-f", "lavfi", "-i", "color=c=black:s=160x120:r=25:d=1", "-pix_fmt",
                                              "yuv420p"});
    const MediaAsset asset = MediaAsset::open(clip, CancelToken::none());
    Composition composition;
    CompositionTrack *track = composition.addTrack(TrackKind::video);
    track->insertTimeRange(CompositionTime::range(0, 1), clip, *asset.firstTrack(TrackKind::video), at(0));
    VideoLayerInstruction layer;
    layer.trackID = track->trackID();
    VideoComposition video = oneLayer(QSize(160, 120), layer, 1.0);
    // One second gives ten frames, at 0.0 to 0.9 s; the time 1.0 itself is not among them.
    video.frameDuration = Rational{1, 10};
    ComposedVideoSource source(composition, video, composition.duration(), CancelToken::none());
    // A white caption fading in over the second: opacity = the output time in seconds.
    source.setOverlayProvider([](const MediaTime &time) {
        // The small white image is stretched over the whole canvas, so the brightness of any pixel
        // on the black clip equals the opacity.
        return QList<VideoOverlay>{VideoOverlay{solid(QSize(8, 8), Qt::white), QRectF(0, 0, 160, 120), time.seconds()}};
    });
    QList<int> levels;
    while (std::optional<VideoFrame> frame = source.next())
        levels << frame->toImage().pixelColor(80, 60).red();
    ASSERT_EQ(levels.size(), 10);
    EXPECT_LT(levels.first(), 20);
    // Frame 5 is at 0.5 s, so white at half opacity over black gives about 128. The last frame, at
    // 0.9 s, gives about 230 and not full white.
    EXPECT_NEAR(levels.at(5), 128, 20);
    EXPECT_GT(levels.last(), 210);
}

TEST_F(ComposedVideoSourceTest, CancelStopsReading)
{
    const QString clip = MediaFixtures::h264Silent();
    const MediaAsset asset = MediaAsset::open(clip, CancelToken::none());
    Composition composition;
    CompositionTrack *track = composition.addTrack(TrackKind::video);
    track->insertTimeRange(CompositionTime::range(0, 2), clip, *asset.firstTrack(TrackKind::video), at(0));
    VideoLayerInstruction layer;
    layer.trackID = track->trackID();
    CancelToken cancel;
    ComposedVideoSource source(composition, oneLayer(QSize(160, 120), layer, 2.0), composition.duration(), cancel);
    // One frame is read first, to show that the source works and that the exception below comes
    // from the cancel.
    ASSERT_TRUE(source.next());
    cancel.cancel();
    // A cancel is thrown and not reported as an empty result, so a caller's read loop can't
    // mistake it for the normal end.
    EXPECT_THROW(source.next(), Cancelled);
}

} // namespace
