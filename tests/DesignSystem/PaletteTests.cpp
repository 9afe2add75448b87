/*
 * Checks the palette's fixed colours and gradients, and the two functions that work on colours:
 * one picks the light or dark value for a widget, the other mixes two colours. The light or dark
 * choice follows the palette of the widget passed in, including one inherited from its parent.
 */
#include "DesignSystem/Appearance.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(Palette, ATintsFillIsItsBaseAtTwelvePercent)
{
    // The tolerance leaves room for an alpha rounded to eight bits: 31 / 255 is 0.1216.
    EXPECT_NEAR(Palette::fill(Palette::FileTint::video).alphaF(), 0.12, 0.005);
    const QColor documentFill = Palette::fill(Palette::FileTint::document);
    EXPECT_NEAR(documentFill.alphaF(), 0.12, 0.005);
    // rgb() reports full opacity whatever the alpha, so this compares only red, green and blue.
    EXPECT_EQ(documentFill.rgb(), Palette::base(Palette::FileTint::document).rgb());
}

TEST(Palette, GradientsEndInTheEmberOfTheBrand)
{
    const QRectF tile(0, 0, 40, 40);
    const QGradientStops ember = Palette::tileGradient(Palette::TileHue::ember, tile).stops();
    EXPECT_EQ(ember.last().second, pv::hex(0xE8590C));
    EXPECT_EQ(ember.last().second, Palette::emberBottom);
    for (const Palette::TileHue hue : {Palette::TileHue::indigo, Palette::TileHue::pink, Palette::TileHue::teal,
                                       Palette::TileHue::red, Palette::TileHue::ember}) {
        const QLinearGradient gradient = Palette::tileGradient(hue, tile);
        // For this tile the gradient runs from (0, 0) to (0, 40). QRectF puts its bottom edge at
        // exactly top plus height, unlike QRect.
        EXPECT_EQ(gradient.start(), tile.topLeft());
        EXPECT_EQ(gradient.finalStop(), tile.bottomLeft()) << "tiles run top to bottom";
        EXPECT_EQ(gradient.stops().first().second.alpha(), 255);
    }
    EXPECT_EQ(Palette::emberBar(tile).finalStop(), tile.topRight()) << "the bar runs leading to trailing";
}

TEST(Palette, ADynamicColourFollowsTheAppearanceItIsPaintedIn)
{
    QWidget window;
    window.setPalette(pv::Appearance::makePalette(false));
    auto *forcedDark = new QWidget(&window);
    forcedDark->setPalette(pv::Appearance::makePalette(true));
    // Sets no palette of its own, so it inherits the dark one from its parent although the window
    // is light.
    auto *inside = new QWidget(forcedDark);

    EXPECT_EQ(pv::color(inside, Palette::fg), pv::hex(0xF4F4F5));
    EXPECT_EQ(pv::color(&window, Palette::fg), pv::hex(0x17181B));
    EXPECT_EQ(pv::color(&window, Palette::fail), pv::color(&window, Palette::systemRed))
        << "light failure marks are the system red";
    EXPECT_EQ(pv::color(&window, Palette::failText), pv::color(&window, Palette::systemRed));
}

} // namespace

TEST(Palette, AMixStopsAtItsEndsWhenTheAnimationDrivingItOvershoots)
{
    const QColor off = QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.3f);
    const QColor on = QColor::fromRgbF(1.0f, 0.5f, 0.0f, 1.0f);
    // Each channel is mixed separately: red is (0.2 + 1.0) / 2 = 0.6 and alpha (0.3 + 1.0) / 2 =
    // 0.65.
    const QColor half = pv::mixed(off, on, 0.5);
    EXPECT_NEAR(half.redF(), 0.6, 0.01);
    EXPECT_NEAR(half.alphaF(), 0.65, 0.01);
    struct Case {
        double t;
        QColor expected;
    };
    // Carried on past the end, alpha at 1.25 would be 0.3 + 0.7 × 1.25 = 1.175, outside the range
    // a QColor accepts.
    for (const Case &c : {Case{-0.3, off}, Case{0.0, off}, Case{1.0, on}, Case{1.25, on}}) {
        const QColor mix = pv::mixed(off, on, c.t);
        EXPECT_TRUE(mix.isValid()) << c.t;
        EXPECT_EQ(mix.rgba(), c.expected.rgba()) << c.t;
    }
}
