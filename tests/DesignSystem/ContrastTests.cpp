/*
 * Checks the colour arithmetic that keeps text legible: the contrast ratio of two colours, the
 * blending of a translucent colour over another, and readableOver, which builds on both. A table
 * gives readableOver a text, a background and a foreground to mix toward, then measures the
 * blended result against the wanted ratio.
 */
#include "DesignSystem/Contrast.h"

#include "DesignSystem/Tokens/Palette.h"

#include <gtest/gtest.h>

namespace {

TEST(Contrast, MeasuresAsWcagDoes)
{
    // (1 + 0.05) / (0 + 0.05) = 21, the largest ratio there is; swapping the colours must not
    // change it.
    EXPECT_NEAR(pv::contrast::ratio(Qt::black, Qt::white), 21.0, 1e-6);
    EXPECT_NEAR(pv::contrast::ratio(Qt::white, Qt::black), 21.0, 1e-6);
    EXPECT_NEAR(pv::contrast::ratio(QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77)), 1.0, 1e-9);
    // The grey WCAG's own examples name as the lightest that reads on white.
    EXPECT_NEAR(pv::contrast::ratio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
}

TEST(Contrast, PaintsATranslucentColourOverAnother)
{
    const QColor half = pv::contrast::over(pv::white(0.5), Qt::black);
    EXPECT_NEAR(half.redF(), 0.5, 0.01);
    EXPECT_EQ(half.alpha(), 255);
    // Two translucent layers make one that covers more than either.
    const QColor both = pv::contrast::over(pv::white(0.5), pv::hex(0x000000, 0.5));
    // The upper layer covers 0.5 and the lower one half of the rest: 0.5 + 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(both.alphaF(), 0.75, 0.01);
    // Channels are not premultiplied: white's share of 0.5 is divided by the joint alpha, 0.5 /
    // 0.75 = 2/3.
    EXPECT_NEAR(both.redF(), 2.0 / 3.0, 0.01);
}

struct ReadableCase {
    const char *what;
    QColor text;
    QColor background;
    QColor toward;
    bool changes;
};

class ReadableOver : public ::testing::TestWithParam<ReadableCase> {};

TEST_P(ReadableOver, MixesTowardTheForegroundByNoMoreThanItNeeds)
{
    const ReadableCase &c = GetParam();
    const QColor shown = pv::contrast::readableOver(c.text, c.background, c.toward, 4.6);
    EXPECT_EQ(shown != c.text, c.changes) << c.what;
    // An unchanged text need not reach 4.6: white on the (200, 200, 200) grey has only about
    // 1.7:1, yet stays as it is.
    if (!c.changes)
        return;
    // The mixed colour may still be translucent, so it is blended onto the background before it is
    // measured.
    const double reached = pv::contrast::ratio(pv::contrast::over(shown, c.background), c.background);
    EXPECT_GE(reached, 4.6) << c.what;
    EXPECT_LT(reached, 4.75) << c.what << ": mixed further than it needs";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadableOver,
    ::testing::Values(
        ReadableCase{"a light secondary text over a dark wall", pv::white(0.55), QColor(28, 29, 32), QColor(244, 244, 245), false},
        ReadableCase{"a light secondary text over a bright wash", pv::white(0.55), QColor(90, 90, 40), QColor(244, 244, 245), true},
        ReadableCase{"a dark secondary text over white", pv::hex(0x000000, 0.5), Qt::white, QColor(23, 24, 27), true},
        ReadableCase{"the accent over white", QColor(0xE8, 0x59, 0x0C), Qt::white, QColor(23, 24, 27), true},
        ReadableCase{"a white text where the foreground is dark", Qt::white, QColor(200, 200, 200), QColor(23, 24, 27), false},
        ReadableCase{"a dark text where the foreground is light", QColor(20, 21, 24), QColor(60, 60, 60), QColor(244, 244, 245), false}));

TEST(Contrast, GivesTheForegroundItselfWhenNothingShortOfItReads)
{
    // Over a grey as light as this, even the light foreground reaches only about 2:1.
    const QColor foreground(244, 244, 245);
    // The result falls short of 4.6 here, so callers can't take the requested ratio as guaranteed.
    EXPECT_EQ(pv::contrast::readableOver(pv::white(0.55), QColor(150, 150, 150), foreground, 4.6), foreground);
}

} // namespace
