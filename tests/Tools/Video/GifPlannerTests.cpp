/*
 * Pins the arithmetic that turns GIF options, a duration and a display size into a plan. The
 * expected sizes follow width × height × frames ÷ 2, with both sides even. A target in units of
 * 1,000,000 bytes lowers the frame rate first and then the width, until the estimate fits or both
 * floors are reached. The table compares whole plans, and the tests after it take the limits of
 * those loops, unusable numbers and the option defaults.
 */
#include "Tools/Video/Gif/GifPlanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Passing a target also switches it on; without one the default `targetMB` stays in place but
// disabled.
GifOptions options(GifPreset preset, std::optional<double> targetMB = std::nullopt)
{
    GifOptions value;
    value.preset = preset;
    if (targetMB) {
        value.targetSizeEnabled = true;
        value.targetMB = *targetMB;
    }
    return value;
}

struct PlanCase {
    const char *name;
    GifOptions options;
    double duration;
    QSizeF display;
    GifPlan expected;
};

class GifPlannerTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(GifPlannerTest, PlansTheExpectedGif)
{
    const PlanCase &c = GetParam();
    EXPECT_EQ(GifPlanner::plan(c.options, c.duration, c.display), c.expected);
}

GifOptions custom(double width, double fps, std::optional<double> start = {}, std::optional<double> end = {})
{
    GifOptions value;
    value.preset = GifPreset::custom;
    value.customWidth = width;
    value.customFPS = fps;
    value.rangeStart = start;
    value.rangeEnd = end;
    return value;
}

const QSizeF hd(1920, 1080);

// Plans read width, height, fps, start, end, frame count, bytes. For 10 MB, 720 × 404 over 10 s
// costs 1,454,400 bytes per fps: 7 fps gives 10,180,800, too much, and 6 gives 8,726,400. For 2
// MB, 480 × 270 still costs 3,240,000 at the floor of 5 fps, so the width drops to 348, where 348
// × 196 × 50 ÷ 2 = 1,705,200. At 240 wide and 5 fps the loop gives up, even though 4,824,000 is
// above the 1 MB asked for.
INSTANTIATE_TEST_SUITE_P(
    Examples, GifPlannerTest,
    ::testing::Values(
        PlanCase{"MediumNoTarget", options(GifPreset::medium), 10, hd, {720, 404, 15, 0, 10, 150, 21'816'000}},
        PlanCase{"MediumTenMB", options(GifPreset::medium, 10), 10, hd, {720, 404, 6, 0, 10, 60, 8'726'400}},
        PlanCase{"SmallTwoMB", options(GifPreset::small, 2), 10, hd, {348, 196, 5, 0, 10, 50, 1'705'200}},
        PlanCase{"SmallOneMBAtBothFloors", options(GifPreset::small, 1), 60, hd,
                 {240, 134, 5, 0, 60, 300, 4'824'000}},
        PlanCase{"Portrait", options(GifPreset::small), 10, QSizeF(1080, 1920), {480, 852, 12, 0, 10, 120, 24'537'600}},
        PlanCase{"NarrowVideoCapsTheWidth", options(GifPreset::medium), 10, QSizeF(320, 240),
                 {320, 240, 15, 0, 10, 150, 5'760'000}},
        PlanCase{"UnknownSizeIsSquare", options(GifPreset::small), 1, QSizeF(0, 0), {480, 480, 12, 0, 1, 12, 1'382'400}},
        PlanCase{"CustomWidthOne", custom(1, 12), 1, hd, {2, 2, 12, 0, 1, 12, 24}},
        PlanCase{"EndBeforeStartTakesTheDuration", custom(480, 12, 3, 2), 10, hd, {480, 270, 12, 3, 10, 84, 5'443'200}},
        PlanCase{"StartPastTheEndIsOneFrame", custom(480, 12, 12), 10, hd, {480, 270, 12, 12, 10, 1, 64'800}},
        PlanCase{"NegativeStartIsZero", custom(480, 12, -4, 1), 10, hd, {480, 270, 12, 0, 1, 12, 777'600}},
        PlanCase{"UnknownDurationIsOneFrame", options(GifPreset::small), 0, hd, {480, 270, 12, 0, 0, 1, 64'800}},
        PlanCase{"FractionalRateKeepsItsFraction", custom(480, 12.5, std::nullopt, 2), 10, hd,
                 {480, 270, 12.5, 0, 2, 25, 1'620'000}}),
    [](const ::testing::TestParamInfo<PlanCase> &info) { return std::string(info.param.name); });

TEST(GifPlannerRulesTest, TargetLoopsLowerTheRateBeforeTheWidthAndStopAtAnExactFit)
{
    // A rate at or below 5 is never lowered: the width shrinks at once.
    GifOptions slow = custom(480, 4);
    slow.targetSizeEnabled = true;
    // At 4 fps the plan starts from 480 × 270 × 40 ÷ 2 = 2,592,000 bytes, well over the 500,000
    // allowed, so something has to shrink.
    slow.targetMB = 0.5;
    const GifPlan plan = GifPlanner::plan(slow, 10, hd);
    EXPECT_EQ(plan.fps, 4);
    EXPECT_LT(plan.width, 480);

    // 480 × 270 × 40 frames ÷ 2 is exactly 2,592,000 bytes: the estimate fits and nothing shrinks.
    GifOptions exact = custom(480, 4);
    exact.targetSizeEnabled = true;
    exact.targetMB = 2.592;
    const GifPlan fitted = GifPlanner::plan(exact, 10, hd);
    EXPECT_EQ(fitted.width, 480);
    EXPECT_EQ(fitted.estimatedBytes, 2'592'000);

    // With 12.5 fps the rate goes 11.5, 10.5 … 5.5 and then 5, never below.
    GifOptions fraction = custom(480, 12.5);
    fraction.targetSizeEnabled = true;
    // A limit of 1,000 bytes cannot be met, which drives the rate through its whole descent. The
    // last step from 5.5 is held at 5 and does not go on to 4.5.
    fraction.targetMB = 0.001;
    EXPECT_EQ(GifPlanner::plan(fraction, 10, hd).fps, 5);
}

TEST(GifPlannerRulesTest, EvenDimensionsAndOddInputsStayWithinTheDesign)
{
    // Lengths are rounded and then taken down to an even number, with 2 as the least: 853.3
    // becomes 853 and then 852, and 1 becomes 2.
    for (const auto &[length, even] : std::initializer_list<std::pair<double, int>>{
             {1, 2}, {3, 2}, {405, 404}, {404, 404}, {853.3, 852}, {-5, 4}, {2.5, 2}, {4.5, 4}})
        EXPECT_EQ(GifPlanner::evenDimension(length), even) << length;

    GifPlan plan;
    plan.start = 5;
    plan.end = 2;
    // An end before the start counts as no length, not as -3 s.
    EXPECT_EQ(plan.outputDuration(), 0);

    // Numbers no screen sends still give a usable plan instead of overflowing.
    const GifPlan wild = GifPlanner::plan(custom(std::numeric_limits<double>::infinity(),
                                                 std::numeric_limits<double>::quiet_NaN()),
                                          std::numeric_limits<double>::quiet_NaN(), QSizeF(0, 0));
    // A rate that is not a number falls back to 12, and an unknown duration still plans one frame.
    EXPECT_EQ(wild.fps, 12);
    EXPECT_EQ(wild.frameCount, 1);
    EXPECT_GT(wild.estimatedBytes, 0);
}

TEST(GifOptionsTest, DefaultsPresetsAndEquality)
{
    const GifOptions defaults;
    EXPECT_EQ(defaults.preset, GifPreset::small);
    EXPECT_EQ(defaults.customWidth, 480);
    EXPECT_EQ(defaults.customFPS, 12);
    EXPECT_FALSE(defaults.rangeStart);
    EXPECT_FALSE(defaults.rangeEnd);
    EXPECT_FALSE(defaults.targetSizeEnabled);
    EXPECT_EQ(defaults.targetMB, 10);

    EXPECT_EQ(GifPresets::all(), (QList<GifPreset>{GifPreset::small, GifPreset::medium, GifPreset::custom}));
    // The strings have to survive a round trip, and an unknown one gives no value instead of a
    // default preset.
    for (const GifPreset preset : GifPresets::all())
        EXPECT_EQ(GifPresets::fromString(GifPresets::toString(preset)), preset);
    EXPECT_FALSE(GifPresets::fromString(QStringLiteral("large")));
    EXPECT_EQ(GifPresets::subtitle(GifPreset::medium), QStringLiteral("720 px · 15 fps"));
    EXPECT_EQ(GifPresets::subtitle(GifPreset::custom), QStringLiteral("Choose width and fps"));
    // The fraction of a custom width is cut off, not rounded up to 481.
    EXPECT_EQ(custom(480.9, 12).baseWidth(), 480);

    GifOptions withEnd = defaults;
    withEnd.rangeEnd = 10;
    // A set end differs from an unset one even where both would plan the same GIF, as with an end
    // of 10 on a 10 s video.
    EXPECT_NE(withEnd, defaults);
}

} // namespace
