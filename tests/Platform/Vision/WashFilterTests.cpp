#include "Platform/Vision/WashFilter.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QColor middle(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(WashFilter, IsFiveTimesA64PixelWideCopy)
{
    QImage wide(640, 360, QImage::Format_RGB32);
    wide.fill(Qt::gray);
    const QImage wash = WashFilter::render(wide, true);
    EXPECT_EQ(wash.size(), QSize(320, 180));
    EXPECT_TRUE(WashFilter::render(QImage(), true).isNull());
}

TEST(WashFilter, SaturatesColourLeavesGreyAloneAndBrightensTheLightLook)
{
    QImage grey(100, 100, QImage::Format_RGB32);
    grey.fill(QColor(100, 100, 100));
    const QColor darkGrey = middle(WashFilter::render(grey, true));
    EXPECT_NEAR(darkGrey.red(), 100, 2);
    EXPECT_NEAR(darkGrey.blue(), 100, 2);
    EXPECT_NEAR(middle(WashFilter::render(grey, false)).red(), 150, 2);

    QImage muted(100, 100, QImage::Format_RGB32);
    muted.fill(QColor(150, 110, 100));
    const QColor input(150, 110, 100);
    EXPECT_GT(middle(WashFilter::render(muted, true)).hsvSaturationF(), input.hsvSaturationF() + 0.05);
}

TEST(WashFilter, BlursEdgesAway)
{
    QImage halves(128, 64, QImage::Format_RGB32);
    halves.fill(Qt::black);
    for (int y = 0; y < 64; ++y)
        for (int x = 64; x < 128; ++x)
            halves.setPixelColor(x, y, Qt::white);
    const QImage wash = WashFilter::render(halves, true);
    const int y = wash.height() / 2;
    const int seam = wash.width() / 2;
    // The hard seam spreads over many pixels; the far ends keep their values.
    EXPECT_GT(wash.pixelColor(seam - 8, y).lightness(), 20);
    EXPECT_LT(wash.pixelColor(seam + 8, y).lightness(), 235);
    EXPECT_LT(wash.pixelColor(2, y).lightness(), 10);
    EXPECT_GT(wash.pixelColor(wash.width() - 3, y).lightness(), 245);
}

} // namespace
