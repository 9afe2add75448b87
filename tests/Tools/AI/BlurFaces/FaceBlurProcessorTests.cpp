#include "Tools/AI/BlurFaces/FaceBlurProcessor.h"

#include "Tools/AI/BlurFaces/RegionDetectors.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <ostream>

namespace {

/// Answers every request with fixed normalised boxes and records the sizes of the pictures it was shown.
class ScriptedDetectors final : public RegionDetectors {
public:
    QList<QRectF> faceBoxes;
    QList<QRectF> bodyBoxes;
    QList<TextLine> lines;
    QList<QSize> faceCalls;
    QList<QSize> bodyCalls;
    int textCalls = 0;

    QList<QRectF> faces(const QImage &image) override
    {
        faceCalls << image.size();
        return faceBoxes;
    }
    QList<QRectF> upperBodies(const QImage &image) override
    {
        bodyCalls << image.size();
        return bodyBoxes;
    }
    QList<TextLine> plateTexts(const QImage &) override
    {
        ++textCalls;
        return lines;
    }
};

TEST(FaceBlurProcessor, thoroughSearchRunsOnScaledTilesAndMapsBack)
{
    const QImage photo(1000, 800, QImage::Format_RGB32);
    ScriptedDetectors detectors;
    detectors.faceBoxes = {QRectF(0.5, 0.5, 0.1, 0.1)};
    const QList<QRectF> found =
        FaceBlurProcessor::tiledRects(photo, FaceBlurGeometry::faceTiles(QRectF(0, 0, 1000, 800)),
                                      [&](const QImage &tile) { return detectors.faces(tile); });
    // Nine tiles: columns 500, 500 and 250 wide, rows 500, 425 and 50 high, each scaled by 3.
    const QList<QSize> expected{QSize(1500, 1500), QSize(1500, 1500), QSize(750, 1500),
                                QSize(1500, 1275), QSize(1500, 1275), QSize(750, 1275),
                                QSize(1500, 150),  QSize(1500, 150),  QSize(750, 150)};
    EXPECT_EQ(detectors.faceCalls, expected);
    ASSERT_EQ(found.size(), 9);
    // A box in the middle of each tile maps into that tile, not into the scaled picture.
    EXPECT_EQ(found[0], QRectF(250, 250, 50, 50));
    EXPECT_EQ(found[4], QRectF(375 + 250, 375 + 212.5, 50, 42.5));
    EXPECT_EQ(found[8], QRectF(750 + 125, 750 + 25, 25, 5));
}

TEST(FaceBlurProcessor, quickSearchRunsOneWholePicturePassPerDetector)
{
    const QImage frame(640, 360, QImage::Format_RGB32);
    ScriptedDetectors detectors;
    FaceBlurProcessor::detectRegions(frame, BlurFacesOptions{}, detectors, false);
    EXPECT_EQ(detectors.faceCalls, QList<QSize>{QSize(640, 360)});
    EXPECT_EQ(detectors.bodyCalls, QList<QSize>{QSize(640, 360)});
    EXPECT_EQ(detectors.textCalls, 1);

    ScriptedDetectors thorough;
    FaceBlurProcessor::detectRegions(frame, BlurFacesOptions{}, thorough, true);
    // Tiles start every 0.75 side: face tiles (500) at x 0 and 375, body tiles (700, scale 2) at x 0 and
    // 525, the last one cut to 115 pixels; one row each.
    EXPECT_EQ(thorough.faceCalls, (QList<QSize>{QSize(640, 360), QSize(1500, 1080), QSize(795, 1080)}));
    EXPECT_EQ(thorough.bodyCalls, (QList<QSize>{QSize(640, 360), QSize(1280, 720), QSize(230, 720)}));
    EXPECT_EQ(thorough.textCalls, 1);             // text is never read tile by tile
}

TEST(FaceBlurProcessor, regionsAreFacesThenLoneHeadsThenPlatesEachPadded)
{
    const QImage photo(1000, 1000, QImage::Format_RGB32);
    ScriptedDetectors detectors;
    detectors.faceBoxes = {QRectF(0.1, 0.7, 0.1, 0.1)};
    // One body under the face (its head is dropped), one seen from behind elsewhere.
    detectors.bodyBoxes = {QRectF(0.05, 0.3, 0.2, 0.6), QRectF(0.6, 0.1, 0.2, 0.5)};
    detectors.lines = {TextLine{QStringLiteral("AB 123"), QRectF(0.4, 0.05, 0.1, 0.05)},
                       TextLine{QStringLiteral("hello"), QRectF(0.4, 0.5, 0.1, 0.05)}};
    const QList<QRectF> regions = FaceBlurProcessor::detectRegions(photo, BlurFacesOptions{}, detectors, false);
    ASSERT_EQ(regions.size(), 3);
    EXPECT_EQ(regions[0], QRectF(100 - 28, 700 - 28, 156, 156));
    const QRectF head(700 - 55, 600 - 150, 110, 150);
    EXPECT_EQ(regions[1], head.adjusted(-0.28 * 110, -0.28 * 150, 0.28 * 110, 0.28 * 150));
    EXPECT_EQ(regions[2], QRectF(400 - 12, 50 - 6, 124, 62));

    BlurFacesOptions platesOnly;
    platesOnly.blurFaces = false;
    ScriptedDetectors second = detectors;
    second.faceCalls.clear();
    EXPECT_EQ(FaceBlurProcessor::detectRegions(photo, platesOnly, second, true), QList<QRectF>{regions[2]});
    EXPECT_TRUE(second.faceCalls.isEmpty());

    BlurFacesOptions nothing{false, false, BlurStyle::blur};
    ScriptedDetectors none;
    EXPECT_TRUE(FaceBlurProcessor::detectRegions(photo, nothing, none, true).isEmpty());
    EXPECT_TRUE(none.faceCalls.isEmpty() && none.bodyCalls.isEmpty() && none.textCalls == 0);
    EXPECT_TRUE(FaceBlurProcessor::detectRegions(QImage(), BlurFacesOptions{}, none, true).isEmpty());
    EXPECT_TRUE(none.faceCalls.isEmpty());
}

// A picture of fine stripes: any filter over it leaves mid greys where there were black and white.
QImage stripes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x / 2 + y / 2) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

bool isStripePixel(const QImage &image, int x, int y)
{
    const int grey = qGray(image.pixel(x, y));
    return grey < 10 || grey > 245;
}

class BlurStyleTest : public ::testing::TestWithParam<BlurStyle> {};

TEST_P(BlurStyleTest, changesOnlyTheRegion)
{
    const QImage before = stripes(QSize(120, 80));
    // Bottom-up (20, 10, 40, 30) is top-down rows 40 to 69.
    const QImage after = FaceBlurProcessor::blur(before, {QRectF(20, 10, 40, 30)}, GetParam());
    ASSERT_EQ(after.size(), before.size());
    const QRect inside(20, 40, 40, 30);
    int changedInside = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 120; ++x) {
            if (inside.contains(x, y))
                changedInside += !isStripePixel(after, x, y);
            else
                ASSERT_EQ(after.pixelColor(x, y).rgb(), before.pixelColor(x, y).rgb()) << x << "," << y;
        }
    }
    EXPECT_GT(changedInside, inside.width() * inside.height() / 2);
}

INSTANTIATE_TEST_SUITE_P(Styles, BlurStyleTest, ::testing::Values(BlurStyle::blur, BlurStyle::pixelate));

TEST(FaceBlurProcessor, pixellationBlocksStartAtTheRegionsBottomLeftCorner)
{
    // A horizontal gradient: every block is flat, and block edges show as steps in one row.
    QImage gradient(100, 60, QImage::Format_RGB32);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            gradient.setPixel(x, y, qRgb(x * 2, (59 - y) * 4, 0));
    // 100 by 40 region → blocks of 8; it spans the picture's width, bottom rows 0 to 39 (top-down 20 to 59).
    const QImage after = FaceBlurProcessor::blur(gradient, {QRectF(0, 0, 100, 40)}, BlurStyle::pixelate);
    for (int x = 0; x + 1 < 100; ++x) {
        const bool step = after.pixel(x, 59) != after.pixel(x + 1, 59);
        EXPECT_EQ(step, (x + 1) % 8 == 0) << x;
    }
    // Rows: blocks counted up from the bottom edge, so the top block of the region is 40 − 5·8 = 0 rows short.
    for (int y = 20; y + 1 < 60; ++y) {
        const bool step = after.pixel(3, y) != after.pixel(3, y + 1);
        EXPECT_EQ(step, (60 - (y + 1)) % 8 == 0) << y;
    }
}

TEST(FaceBlurProcessor, overlappingRegionsAreFilteredTwice)
{
    const QImage before = stripes(QSize(80, 80));
    const QRectF a(10, 10, 40, 40);
    const QRectF b(30, 30, 40, 40);
    const QImage once = FaceBlurProcessor::blur(FaceBlurProcessor::blur(before, {a}, BlurStyle::blur), {b},
                                                BlurStyle::blur);
    EXPECT_EQ(FaceBlurProcessor::blur(before, {a, b}, BlurStyle::blur), once);
}

struct ExtensionCase {
    const char *name;
    const char *extension;
};

void PrintTo(const ExtensionCase &c, std::ostream *os) { *os << c.name; }

class OutputExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(OutputExtensionTest, isJpgOnlyForJpegNames)
{
    EXPECT_EQ(FaceBlurProcessor::imageOutputExtension(QUrl::fromLocalFile(QString::fromUtf8(GetParam().name))),
              QString::fromUtf8(GetParam().extension));
}

INSTANTIATE_TEST_SUITE_P(Table, OutputExtensionTest,
                         ::testing::Values(ExtensionCase{"/a/holiday.HEIC", "png"}, ExtensionCase{"/a/street.jpeg", "jpg"},
                                           ExtensionCase{"/a/s.JPG", "jpg"}, ExtensionCase{"/a/s.jpg", "jpg"},
                                           ExtensionCase{"/a/s.tiff", "png"}, ExtensionCase{"/a/s.webp", "png"},
                                           ExtensionCase{"/a/s.gif", "png"}, ExtensionCase{"/a/s.png", "png"},
                                           ExtensionCase{"/a/s.unknownext", "png"}, ExtensionCase{"/a/s", "png"}));

} // namespace
