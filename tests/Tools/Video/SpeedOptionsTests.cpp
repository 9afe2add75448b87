/*
 * Pins down how a speed choice becomes a factor, a pitch rule, a file name and estimates of size
 * and length. A preset supplies its own factor, while the custom preset takes customFactor,
 * limited to the range 0.25 to 4. The values derived from it all start from that limited speed. No
 * video is read or written here.
 */
#include "Tools/Video/Speed/SpeedOptions.h"

#include "Tools/Video/Speed/SpeedVideoJob.h"

#include <gtest/gtest.h>

namespace {

TEST(SpeedPreset, CasesFactorsTitlesAndSubtitles)
{
    QStringList values, titles, subtitles;
    for (SpeedPreset preset : SpeedPresets::allCases()) {
        values << SpeedPresets::toString(preset);
        titles << SpeedPresets::title(preset);
        subtitles << SpeedPresets::subtitle(preset);
        // Each stored name must lead back to its preset.
        EXPECT_EQ(SpeedPresets::fromString(values.last()), preset);
    }
    EXPECT_EQ(values, (QStringList{"quarter", "half", "oneAndHalf", "double", "triple", "quadruple", "custom"}));
    EXPECT_EQ(titles, (QStringList{"0.25\u00D7", "0.5\u00D7", "1.5\u00D7", "2\u00D7", "3\u00D7", "4\u00D7", "Custom"}));
    // The index follows the order of the values above: 1 is half, 5 is quadruple and 6 is custom.
    EXPECT_EQ(subtitles.at(1), QStringLiteral("Half speed \u00B7 pitch kept"));
    EXPECT_EQ(subtitles.at(5), QStringLiteral("Four times faster \u00B7 pitch follows"));
    EXPECT_EQ(subtitles.at(6), QStringLiteral("Set your own speed"));
    // Custom has no factor of its own; the number comes from the options instead.
    EXPECT_EQ(SpeedPresets::factor(SpeedPreset::custom), std::nullopt);
    // Matching is case-sensitive: double is known, Double is not.
    EXPECT_EQ(SpeedPresets::fromString(QStringLiteral("Double")), std::nullopt);
}

// One row: the chosen preset and custom factor, then what must follow from them. The custom factor
// counts only for the custom preset, so quarter with a custom factor of 2 still gives 0.25.
struct SpeedCase {
    const char *name;
    SpeedPreset preset;
    double custom;
    double speed;
    bool keepsPitch;
    QString outputName;
};

class SpeedCases : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedCases, SpeedIsClampedPitchBandAndOutputName)
{
    const SpeedOptions options{GetParam().preset, GetParam().custom};
    EXPECT_DOUBLE_EQ(options.speed(), GetParam().speed);
    EXPECT_EQ(options.keepsPitch(), GetParam().keepsPitch);
    const FileItem source(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/v/Holiday.mov")), FileKind::video,
                          100000000);
    EXPECT_EQ(SpeedVideoJob::outputName(source, options.speed()), GetParam().outputName);
    // The estimate divides the source's bytes by the speed and drops the fraction: 100000000 bytes
    // at triple speed give 33333333, and at quarter speed 400000000.
    EXPECT_EQ(SpeedVideoJob(source, options).estimatedOutputBytes(), qint64(100000000 / GetParam().speed));
}

// A custom 10 is brought down to 4 and 0.1 up to 0.25, and the file name shows the limited value.
// In customRounded the speed stays 1.234 while the name is rounded to 1.23.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeedCases,
    ::testing::Values(SpeedCase{"double", SpeedPreset::double_, 2, 2, true, "Holiday 2\u00D7.mp4"},
                      SpeedCase{"quarter", SpeedPreset::quarter, 2, 0.25, false, "Holiday 0.25\u00D7.mp4"},
                      SpeedCase{"half", SpeedPreset::half, 2, 0.5, true, "Holiday 0.5\u00D7.mp4"},
                      SpeedCase{"oneAndHalf", SpeedPreset::oneAndHalf, 2, 1.5, true, "Holiday 1.5\u00D7.mp4"},
                      SpeedCase{"triple", SpeedPreset::triple, 2, 3, false, "Holiday 3\u00D7.mp4"},
                      SpeedCase{"quadruple", SpeedPreset::quadruple, 2, 4, false, "Holiday 4\u00D7.mp4"},
                      SpeedCase{"customTen", SpeedPreset::custom, 10, 4, false, "Holiday 4\u00D7.mp4"},
                      SpeedCase{"customTenth", SpeedPreset::custom, 0.1, 0.25, false, "Holiday 0.25\u00D7.mp4"},
                      SpeedCase{"customRounded", SpeedPreset::custom, 1.234, 1.234, true, "Holiday 1.23\u00D7.mp4"}),
    [](const auto &info) { return std::string(info.param.name); });

// The band that keeps the pitch includes both its ends, 0.5 and 2.0; a hundredth beyond either end
// falls outside it.
TEST(SpeedOptions, PitchBandEdgesDefaultsAndOutputDuration)
{
    EXPECT_TRUE(SpeedOptions::keepsPitch(0.5));
    EXPECT_TRUE(SpeedOptions::keepsPitch(2.0));
    EXPECT_FALSE(SpeedOptions::keepsPitch(0.49));
    EXPECT_FALSE(SpeedOptions::keepsPitch(2.01));
    const SpeedOptions defaults;
    EXPECT_EQ(defaults.preset, SpeedPreset::double_);
    EXPECT_DOUBLE_EQ(defaults.customFactor, 2.0);
    // Length is divided by speed: 60 s at the default double speed lasts 30 s, and at a quarter 60
    // / 0.25 = 240 s.
    EXPECT_DOUBLE_EQ(defaults.outputDuration(60), 30);
    EXPECT_DOUBLE_EQ((SpeedOptions{SpeedPreset::quarter, 2}.outputDuration(60)), 240);
}

} // namespace
