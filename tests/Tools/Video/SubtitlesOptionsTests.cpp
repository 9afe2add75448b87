// The subtitles tool's settings: defaults, equality, string values and caption font sizes.

#include "Tools/Video/Subtitles/SubtitlesOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(SubtitlesOptionsTest, DefaultsAreAutoDetectBurnInMediumBottomBoxed)
{
    // These values are what a new user starts with, so a change of default has to be made here
    // too. Auto-detect carries no locale identifier.
    const SubtitlesOptions options;
    EXPECT_EQ(options.language.id, QStringLiteral("auto"));
    EXPECT_EQ(options.language.label, QStringLiteral("Auto-detect"));
    EXPECT_FALSE(options.language.localeIdentifier.has_value());
    EXPECT_EQ(options.output, SubtitleOutput::burnIn);
    EXPECT_EQ(options.style, (SubtitleStyle{CaptionFontSize::medium, CaptionPosition::bottom, true}));
    EXPECT_EQ(options, SubtitlesOptions());

    // The label takes part in the comparison: the same id with another label makes the options
    // unequal.
    SubtitlesOptions relabelled;
    relabelled.language.label = QStringLiteral("Automatic");
    EXPECT_NE(relabelled, options);
    // A difference deep inside the nested style has to make the whole options unequal.
    SubtitlesOptions unboxed;
    unboxed.style.backgroundBox = false;
    EXPECT_NE(unboxed, options);
}

TEST(SubtitlesOptionsTest, EnumerationsRoundTripTheirExactStringValues)
{
    // The lists are compared in order, so moving a case within allCases fails here even if none is
    // missing.
    EXPECT_EQ(SubtitleOutputs::allCases(),
              (QList<SubtitleOutput>{SubtitleOutput::burnIn, SubtitleOutput::srt, SubtitleOutput::vtt}));
    // Comparing the optional with a plain value also fails when the string is not recognised,
    // since an empty optional equals no value.
    for (SubtitleOutput output : SubtitleOutputs::allCases())
        EXPECT_EQ(SubtitleOutputs::fromString(SubtitleOutputs::toString(output)), output);
    EXPECT_EQ(SubtitleOutputs::toString(SubtitleOutput::burnIn), QStringLiteral("burnIn"));
    // Matching is exact, including upper and lower case; an unknown string gives an empty optional
    // and no default.
    EXPECT_FALSE(SubtitleOutputs::fromString(QStringLiteral("burnin")).has_value());
    EXPECT_FALSE(SubtitleOutputs::fromString(QStringLiteral("SRT")).has_value());

    EXPECT_EQ(CaptionPositions::allCases(), (QList<CaptionPosition>{CaptionPosition::bottom, CaptionPosition::top}));
    EXPECT_EQ(CaptionPositions::fromString(QStringLiteral("top")), CaptionPosition::top);
    EXPECT_EQ(CaptionPositions::title(CaptionPosition::bottom), QStringLiteral("Bottom"));
    EXPECT_FALSE(CaptionPositions::fromString(QStringLiteral("middle")).has_value());

    EXPECT_EQ(CaptionFontSizes::allCases(),
              (QList<CaptionFontSize>{CaptionFontSize::small, CaptionFontSize::medium, CaptionFontSize::large}));
    EXPECT_EQ(CaptionFontSizes::fromString(QStringLiteral("large")), CaptionFontSize::large);
    EXPECT_EQ(CaptionFontSizes::title(CaptionFontSize::small), QStringLiteral("Small"));
    EXPECT_FALSE(CaptionFontSizes::fromString(QStringLiteral("Large")).has_value());
}

TEST(SubtitlesOptionsTest, FontSizeIsTheShareOfTheHeightRoundedAndAtLeastFourteen)
{
    // The shares follow from the unrounded values: small is 4.5% of the height (49.5 / 1100),
    // medium 6% (64.8 / 1080) and large 7.8% (56.16 / 720). The result is rounded to a whole
    // number and is at least 14, so a height of 200 gives 9 for small and ends at 14.
    const struct {
        CaptionFontSize size;
        double height;
        double points;
    } cases[] = {
        {CaptionFontSize::medium, 1080, 65}, // 64.8
        {CaptionFontSize::large, 720, 56},   // 56.16
        {CaptionFontSize::small, 1100, 50},  // 49.5 rounds up
        {CaptionFontSize::small, 100, 14},   // 4.5, raised to the minimum
        {CaptionFontSize::small, 200, 14},   // 9
    };
    // Compared exactly, without a tolerance, because the sizes are whole numbers.
    for (const auto &c : cases)
        EXPECT_EQ(CaptionFontSizes::points(c.size, c.height), c.points) << c.height;
}

} // namespace
