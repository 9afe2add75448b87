/*
 * Checks that the pixel size read from an image file is the size as seen, after its orientation
 * tag is applied, and that unreadable files give no value. Each picture is written into the test's
 * sandbox and then probed through a file URL.
 */
#include "Util/ImageProbe.h"

#include "Support/ImageFixtures.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

namespace {

struct OrientationCase {
    int orientation;
    QSizeF expected; // the stored picture is 40×30 as a camera writes it for each tag
};

class ImageProbeOrientation : public TestSandbox, public ::testing::WithParamInterface<OrientationCase> {};

} // namespace

TEST_P(ImageProbeOrientation, ReportsTheUprightSize)
{
    const OrientationCase &c = GetParam();
    // The upright picture is made so that its stored pixels are 40 wide and 30 high.
    const bool sideways = c.orientation > 4;
    // Tags 5 to 8 turn the picture by a quarter, which swaps width and height. For tag 6 the
    // upright 30×40 picture is stored as 40×30, and the probe has to report 30×40 again.
    const QSize upright = sideways ? QSize(30, 40) : QSize(40, 30);
    const QString path = ImageFixtures::makeJpeg(this->path(QStringLiteral("photo.jpg")),
                                                 ImageFixtures::Tags{c.orientation}, upright);
    ASSERT_FALSE(path.isEmpty());
    // Makes sure that the tag really is in the file; without it a sideways case would test
    // nothing.
    EXPECT_EQ(ImageFixtures::exivValue(path, QStringLiteral("Exif.Image.Orientation")),
              QString::number(c.orientation));
    EXPECT_EQ(ImageProbe::pixelSize(QUrl::fromLocalFile(path)), std::optional(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Tags, ImageProbeOrientation,
                         ::testing::Values(OrientationCase{1, QSizeF(40, 30)}, OrientationCase{3, QSizeF(40, 30)},
                                           OrientationCase{4, QSizeF(40, 30)}, OrientationCase{5, QSizeF(30, 40)},
                                           OrientationCase{6, QSizeF(30, 40)}, OrientationCase{8, QSizeF(30, 40)}));

class ImageProbeTest : public TestSandbox {};

TEST_F(ImageProbeTest, PngWithoutTagsAndUnreadableFiles)
{
    const QString png = ImageFixtures::makePng(path(QStringLiteral("plain.png")), {}, QSize(64, 48));
    EXPECT_EQ(ImageProbe::pixelSize(QUrl::fromLocalFile(png)), std::optional(QSizeF(64, 48)));
    // Neither wrong content, an empty file nor a missing one may pass for a picture on the
    // strength of its suffix.
    EXPECT_FALSE(ImageProbe::pixelSize(QUrl::fromLocalFile(MediaFixtures::notMedia(root(), "x.jpg"))).has_value());
    EXPECT_FALSE(ImageProbe::pixelSize(QUrl::fromLocalFile(MediaFixtures::emptyFile(root(), "e.png"))).has_value());
    EXPECT_FALSE(ImageProbe::pixelSize(QUrl::fromLocalFile(path(QStringLiteral("missing.jpg")))).has_value());
}
