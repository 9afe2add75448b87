/*
 * Checks how marked segments turn into the time ranges that a trim keeps. The table-driven cases
 * put segments through keptRanges, where they are clamped to the clip, sorted, joined and, when
 * removing, turned into their complement; outputDuration must agree with the sum of the result.
 * Single tests then call merge and complement directly and cover equality and the strings of the
 * modes.
 */
#include "Tools/Video/Trim/TrimOptions.h"

#include <gtest/gtest.h>

namespace {

// Segments are plain pairs of start and end in seconds, because their ids have no effect on the
// result. The kept ranges are listed in the order they are expected back.
struct TrimCase {
    const char *name;
    TrimMode mode;
    QList<std::pair<double, double>> segments;
    double duration;
    QList<TimeRange> kept;
};

// Lets GoogleTest show a failing case by its name; found through the namespace of its argument, so
// the two have to stay together.
void PrintTo(const TrimCase &c, std::ostream *os)
{
    *os << c.name;
}

TrimOptions optionsOf(const TrimCase &c)
{
    TrimOptions options;
    options.mode = c.mode;
    // Adds the segments in the order given, unsorted and unchecked, so that keptRanges meets
    // reversed and overlapping marks as they are.
    for (const auto &[start, end] : c.segments)
        options.segments << TrimSegment{QUuid::createUuid(), start, end};
    return options;
}

class TrimKeptRanges : public ::testing::TestWithParam<TrimCase> {};

} // namespace

TEST_P(TrimKeptRanges, MergeClampJoinAndComplement)
{
    const TrimCase &c = GetParam();
    const TrimOptions options = optionsOf(c);
    const QList<TimeRange> kept = options.keptRanges(c.duration);
    // The loop below indexes both lists, so a difference in length has to stop the test here.
    ASSERT_EQ(kept.size(), c.kept.size());
    double total = 0;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        EXPECT_NEAR(kept[i].start, c.kept[i].start, 1e-12) << i;
        EXPECT_NEAR(kept[i].end, c.kept[i].end, 1e-12) << i;
        // Summed from the expected ranges and not from the computed ones, so outputDuration is
        // checked against the table itself.
        total += c.kept[i].end - c.kept[i].start;
    }
    EXPECT_NEAR(options.outputDuration(c.duration), total, 1e-12);
}

// About a millisecond is the tolerance: a gap of 0.0005 is closed and one of 0.002 stays. The same
// limit drops slivers. Removing 0.0005 to 5 would leave a start of 0.0005 s, which is dropped,
// giving 5 to 10; a marked segment of 0.0005 s is itself ignored, so the whole clip stays. A
// duration that is zero, negative or not a number keeps nothing in either mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrimKeptRanges,
    ::testing::Values(
        TrimCase{"keepNothingMarked", TrimMode::keep, {}, 10, {}},
        TrimCase{"removeNothingMarked", TrimMode::remove, {}, 10, {{0, 10}}},
        TrimCase{"zeroDuration", TrimMode::remove, {{1, 2}}, 0, {}},
        TrimCase{"negativeDuration", TrimMode::keep, {{1, 2}}, -3, {}},
        TrimCase{"nanDuration", TrimMode::remove, {}, std::nan(""), {}},
        TrimCase{"joinWithinTolerance", TrimMode::keep, {{2, 5}, {5.0005, 8}}, 10, {{2, 8}}},
        TrimCase{"apartBeyondTolerance", TrimMode::keep, {{2, 5}, {5.002, 8}}, 10, {{2, 5}, {5.002, 8}}},
        TrimCase{"overlapOutOfOrder", TrimMode::keep, {{4, 6}, {1, 5}}, 10, {{1, 6}}},
        TrimCase{"containedRange", TrimMode::keep, {{1, 9}, {2, 3}}, 10, {{1, 9}}},
        TrimCase{"reversedDropped", TrimMode::keep, {{3, 1}}, 10, {}},
        TrimCase{"clampStart", TrimMode::keep, {{-2, 4}}, 10, {{0, 4}}},
        TrimCase{"clampEnd", TrimMode::keep, {{9, 12}}, 10, {{9, 10}}},
        TrimCase{"pastTheEnd", TrimMode::keep, {{12, 15}}, 10, {}},
        TrimCase{"removeWholeClip", TrimMode::remove, {{0, 10}}, 10, {}},
        TrimCase{"removeTinyLeadingGap", TrimMode::remove, {{0.0005, 5}}, 10, {{5, 10}}},
        TrimCase{"removeTooShortSegment", TrimMode::remove, {{9.9995, 10}}, 10, {{0, 10}}},
        TrimCase{"keepTwo", TrimMode::keep, {{0, 2}, {5, 6}}, 10, {{0, 2}, {5, 6}}},
        TrimCase{"removeTwo", TrimMode::remove, {{0, 2}, {5, 6}}, 10, {{2, 5}, {6, 10}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TrimOptions, OutputDurationsOfTheDesignExample)
{
    TrimOptions options;
    // The mode is left at its default, keep: 2 + 1 = 3 seconds stay. Removing the same marks
    // leaves 10 − 3 = 7.
    options.segments = {TrimSegment{QUuid::createUuid(), 0, 2}, TrimSegment{QUuid::createUuid(), 5, 6}};
    EXPECT_DOUBLE_EQ(options.outputDuration(10), 3.0);
    options.mode = TrimMode::remove;
    EXPECT_DOUBLE_EQ(options.outputDuration(10), 7.0);
}

TEST(TrimOptions, MergeIsStableForEqualStartsAndComplementOfNothing)
{
    // Both segments start at 1 and the longer comes first. The merged end must be the larger of
    // the two, 3, and not the end of the last segment read.
    const QList<TimeRange> merged = TrimOptions::merge(
        {TrimSegment{QUuid::createUuid(), 1, 3}, TrimSegment{QUuid::createUuid(), 1, 2}}, 10);
    EXPECT_EQ(merged, (QList<TimeRange>{{1, 3}}));
    EXPECT_EQ(TrimOptions::complement({}, 5), (QList<TimeRange>{{0, 5}}));
    // A clip of 0.0005 s is itself shorter than the smallest range, so even with nothing removed
    // no range is left.
    EXPECT_TRUE(TrimOptions::complement({}, 0.0005).isEmpty());
}

TEST(TrimOptions, ValuesAndModes)
{
    // One id for both values, so that the differences found below come from the end time and the
    // mode alone.
    const QUuid id = QUuid::createUuid();
    TrimOptions a;
    a.segments = {TrimSegment{id, 1, 2}};
    TrimOptions b = a;
    EXPECT_EQ(a, b);
    b.segments[0].end = 2.5;
    EXPECT_NE(a, b);
    // Restores equality first, so that the mode is the one difference in the next check.
    b = a;
    b.mode = TrimMode::remove;
    EXPECT_NE(a, b);
    EXPECT_EQ(TrimOptions().mode, TrimMode::keep);

    EXPECT_EQ(TrimModes::all(), (QList<TrimMode>{TrimMode::keep, TrimMode::remove}));
    EXPECT_EQ(TrimModes::toString(TrimMode::remove), "remove");
    EXPECT_EQ(TrimModes::fromString(QStringLiteral("keep")), TrimMode::keep);
    // Matching is case-sensitive: the title "Keep" is not accepted in place of the stored value
    // "keep".
    EXPECT_FALSE(TrimModes::fromString(QStringLiteral("Keep")).has_value());
    EXPECT_EQ(TrimModes::title(TrimMode::keep), "Keep");
    EXPECT_EQ(TrimModes::caption(TrimMode::keep), "Keep the marked ranges, drop the rest.");
    EXPECT_EQ(TrimModes::caption(TrimMode::remove), "Cut out the marked ranges, keep the rest.");
}
