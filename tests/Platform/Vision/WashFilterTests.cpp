/*
 * Checks the blurred, tinted copy that WashFilter::render makes of a picture, for the dark look
 * (second argument true) and the light one (false). Flat pictures are used for colour, because
 * blurring leaves them even and the middle pixel then speaks for the whole. A picture of two
 * halves shows the blur itself. The parameterised test feeds in colours from the wrong end of the
 * scale and checks that their luminance is brought within the look's limit while the hue stays.
 */
#include "Platform/Vision/WashFilter.h"

#include <QColor>
#include <QImage>

#include <cmath>

#include <gtest/gtest.h>

namespace {

QColor middle(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(WashFilter, IsFiveTimesA64PixelWideCopy)
{
    // 640 × 360 shrinks to 64 × 36, and five times that is 320 × 180.
    QImage wide(640, 360, QImage::Format_RGB32);
    wide.fill(Qt::gray);
    const QImage wash = WashFilter::render(wide, true);
    EXPECT_EQ(wash.size(), QSize(320, 180));
    EXPECT_TRUE(WashFilter::render(QImage(), true).isNull());
}

TEST(WashFilter, SaturatesColourLeavesGreyAloneAndBrightensTheLightLook)
{
    // Greys inside both appearances' bands: a grey of 60 stays dark, one of 100 brightens to 150.
    QImage grey(100, 100, QImage::Format_RGB32);
    grey.fill(QColor(60, 60, 60));
    const QColor darkGrey = middle(WashFilter::render(grey, true));
    EXPECT_NEAR(darkGrey.red(), 60, 2);
    EXPECT_NEAR(darkGrey.blue(), 60, 2);
    grey.fill(QColor(100, 100, 100));
    EXPECT_NEAR(middle(WashFilter::render(grey, false)).red(), 150, 2);

    QImage muted(100, 100, QImage::Format_RGB32);
    muted.fill(QColor(150, 110, 100));
    const QColor input(150, 110, 100);
    // The input's HSV saturation is (150 - 100) / 150, about 0.33, so the result has to exceed
    // about 0.38.
    EXPECT_GT(middle(WashFilter::render(muted, true)).hsvSaturationF(), input.hsvSaturationF() + 0.05);
}

TEST(WashFilter, BlursEdgesAway)
{
    // Black and a grey of 70, both inside the dark appearance's band.
    QImage halves(128, 64, QImage::Format_RGB32);
    halves.fill(Qt::black);
    for (int y = 0; y < 64; ++y)
        for (int x = 64; x < 128; ++x)
            halves.setPixelColor(x, y, QColor(70, 70, 70));
    // 128 × 64 shrinks to 64 × 32 and comes out as 320 × 160, which puts the seam at x 160.
    const QImage wash = WashFilter::render(halves, true);
    const int y = wash.height() / 2;
    const int seam = wash.width() / 2;
    // The hard seam spreads over many pixels; the far ends keep their values.
    EXPECT_GT(wash.pixelColor(seam - 8, y).red(), 5);
    // Eight pixels of the result are only 3.2 of the source, so both samples lie close to the
    // seam: the black side must have gained light and the grey side lost some.
    EXPECT_LT(wash.pixelColor(seam + 8, y).red(), 65);
    EXPECT_LT(wash.pixelColor(2, y).red(), 3);
    EXPECT_NEAR(wash.pixelColor(wash.width() - 3, y).red(), 70, 2);
}

/// The relative luminance of an sRGB colour, as WCAG 2 defines it.
double luminance(const QColor &colour)
{
    // Undoes the sRGB transfer curve, as the weights below apply to linear light only. A grey of
    // 60 is 0.235 as a fraction and about 0.045 once linear; as the weights add up to 1, that is
    // also its luminance.
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

struct BandCase {
    QColor picture;
    // Picks the look and with it the limit that is tested: a ceiling when dark, a floor when
    // light.
    bool dark;
};

class WashBand : public ::testing::TestWithParam<BandCase> {};

TEST_P(WashBand, KeepsEveryPictureWithinItsAppearancesBandOfLuminanceAndItsHue)
{
    QImage picture(100, 60, QImage::Format_RGB32);
    picture.fill(GetParam().picture);
    const QColor shown = middle(WashFilter::render(picture, GetParam().dark));
    // A step of the 8-bit channels to spare.
    if (GetParam().dark)
        EXPECT_LE(luminance(shown), WashFilter::darkCeiling + 0.004) << shown.name().toStdString();
    else
        EXPECT_GE(luminance(shown), WashFilter::lightFloor - 0.004) << shown.name().toStdString();
    // The hue stays: a yellow stays yellow, a blue stays blue; a grey stays grey.
    const QColor input = GetParam().picture;
    // A grey has no hue, and Qt reports -1 for it, so greys are checked by their equal channels
    // instead.
    if (input.hsvSaturation() > 0) {
        // Hue runs from 0 to 1 around the colour circle, so 0.02 allows about 7 degrees.
        EXPECT_NEAR(shown.hsvHueF(), input.hsvHueF(), 0.02) << shown.name().toStdString();
    } else {
        EXPECT_EQ(shown.red(), shown.green());
        EXPECT_EQ(shown.green(), shown.blue());
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, WashBand,
                         ::testing::Values(BandCase{Qt::white, true}, BandCase{Qt::yellow, true},
                                           BandCase{Qt::green, true}, BandCase{Qt::cyan, true},
                                           BandCase{QColor(255, 128, 128), true}, BandCase{Qt::black, false},
                                           BandCase{Qt::blue, false}, BandCase{QColor(128, 0, 0), false},
                                           BandCase{QColor(0, 0, 128), false}, BandCase{QColor(60, 60, 60), false}),
                         [](const ::testing::TestParamInfo<BandCase> &info) {
                             // name() gives "#ffffff" for white; mid(1) drops the "#", which
                             // GoogleTest does not accept in a test name, leaving "dark_ffffff".
                             // Two cases with the same look and colour would clash.
                             return (info.param.dark ? std::string("dark") : std::string("light")) + "_"
                                 + info.param.picture.name().mid(1).toStdString();
                         });

} // namespace
