/*
 * Pins down the exact texts that the formatting functions produce and the input that the timecode
 * parser accepts. Byte counts and times run through tables of cases, where one row of times is
 * checked against both the rounded duration and the finer timecode. The remaining tests call one
 * function repeatedly around its rounding and naming limits.
 */
#include "Util/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct BytesCase {
    qint64 count;
    const char *text;
};

class FormatBytes : public ::testing::TestWithParam<BytesCase> {};

TEST_P(FormatBytes, MatchesFileStyleDecimalCounts)
{
    EXPECT_EQ(Format::bytes(GetParam().count).toStdString(), GetParam().text);
}

// Units step by 1000 and negative counts read as zero. Rounding can carry into the next unit:
// 999'999 would be 1000 KB and so becomes 1 MB. KB has no decimals (1499 gives 1 KB), MB shows up
// to one and GB up to two, with trailing zeros dropped.
INSTANTIATE_TEST_SUITE_P(Sizes, FormatBytes,
                         ::testing::Values(BytesCase{0, "0 bytes"}, BytesCase{-5, "0 bytes"}, BytesCase{1, "1 byte"},
                                           BytesCase{999, "999 bytes"}, BytesCase{1000, "1 KB"},
                                           BytesCase{1499, "1 KB"}, BytesCase{532'000, "532 KB"},
                                           BytesCase{999'999, "1 MB"}, BytesCase{3'210'000, "3.2 MB"},
                                           BytesCase{3'000'000, "3 MB"}, BytesCase{1'234'567'890, "1.23 GB"},
                                           BytesCase{2'500'000'000'000, "2.5 TB"}));

struct DurationCase {
    double seconds;
    const char *duration;
    const char *timecode;
};

class FormatTimes : public ::testing::TestWithParam<DurationCase> {};

TEST_P(FormatTimes, DurationAndTimecode)
{
    EXPECT_EQ(Format::duration(GetParam().seconds).toStdString(), GetParam().duration);
    EXPECT_EQ(Format::timecode(GetParam().seconds).toStdString(), GetParam().timecode);
}

// Durations round to whole seconds, timecodes to hundredths: 59.5 gives 1:00 but 0:59.50, while
// 59.999 carries in both. Only durations split off hours: 3725.5 rounds to 3726, which is 1:02:06,
// whereas the timecode stays at 62 minutes. NaN, infinity and negative values read as zero.
INSTANTIATE_TEST_SUITE_P(Values, FormatTimes,
                         ::testing::Values(DurationCase{std::nan(""), "0:00", "0:00.00"},
                                           DurationCase{std::numeric_limits<double>::infinity(), "0:00", "0:00.00"},
                                           DurationCase{-1, "0:00", "0:00.00"}, DurationCase{-0.5, "0:00", "0:00.00"},
                                           DurationCase{0.49, "0:00", "0:00.49"}, DurationCase{0.5, "0:01", "0:00.50"},
                                           DurationCase{59.5, "1:00", "0:59.50"}, DurationCase{59.999, "1:00", "1:00.00"},
                                           DurationCase{605, "10:05", "10:05.00"},
                                           DurationCase{3599.5, "1:00:00", "59:59.50"},
                                           DurationCase{3725.5, "1:02:06", "62:05.50"}));

TEST(Format, TimeLeftAndProgress)
{
    EXPECT_EQ(Format::timeLeft(65), QStringLiteral("1:05 left"));
    EXPECT_EQ(Format::progress(3, 10), QStringLiteral("3 of 10"));
}

TEST(Format, SpeedShowsAtMostTwoDecimals)
{
    const QString times = QString(QChar(0x00D7));
    EXPECT_EQ(Format::speed(2), QStringLiteral("2") + times);
    EXPECT_EQ(Format::speed(3), QStringLiteral("3") + times);
    EXPECT_EQ(Format::speed(0.5), QStringLiteral("0.5") + times);
    EXPECT_EQ(Format::speed(1.25), QStringLiteral("1.25") + times);
    EXPECT_EQ(Format::speed(1.333), QStringLiteral("1.33") + times);
    // 0.125 is exact in binary, so this is a true tie, and it rounds up.
    EXPECT_EQ(Format::speed(0.125), QStringLiteral("0.13") + times);
    EXPECT_EQ(Format::speed(0.999), QStringLiteral("1") + times);
}

// Either side can earn the name: 3840×1600 is 4K by its width, and 1080×1920 is 1080p although it
// stands upright. A near miss such as 1078 is written out in figures, each side rounded on its
// own.
TEST(Format, ResolutionNamesOnlyExactSizes)
{
    const QString times = QString(QChar(0x00D7));
    EXPECT_EQ(Format::resolution({3840, 1600}), QStringLiteral("4K"));
    EXPECT_EQ(Format::resolution({2560, 1440}), QStringLiteral("1440p"));
    EXPECT_EQ(Format::resolution({1080, 1920}), QStringLiteral("1080p"));
    EXPECT_EQ(Format::resolution({4096, 2160}), QStringLiteral("4K"));
    EXPECT_EQ(Format::resolution({640, 480}), QStringLiteral("480p"));
    EXPECT_EQ(Format::resolution({1078, 1920}), QStringLiteral("1078") + times + QStringLiteral("1920"));
    EXPECT_EQ(Format::resolution({999.6, 562.4}), QStringLiteral("1000") + times + QStringLiteral("562"));
}

TEST(Format, ParseTimecode)
{
    EXPECT_EQ(Format::parseTimecode(QStringLiteral("75.5")), 75.5);
    EXPECT_EQ(Format::parseTimecode(QStringLiteral("1:15.5")), 75.5);
    // Seconds may pass 59: 2 × 60 + 90 = 210.
    EXPECT_EQ(Format::parseTimecode(QStringLiteral("2:90")), 210);
    EXPECT_EQ(Format::parseTimecode(QStringLiteral("  1:30 ")), 90);
    // The sign belongs to the minutes alone: -60 + 30 = -30, not -90.
    EXPECT_EQ(Format::parseTimecode(QStringLiteral("\t-1:30")), -30);
    EXPECT_FALSE(Format::parseTimecode(QStringLiteral("abc")));
    EXPECT_FALSE(Format::parseTimecode(QStringLiteral("1:2:3")));
    EXPECT_FALSE(Format::parseTimecode(QStringLiteral(":30")));
    EXPECT_FALSE(Format::parseTimecode(QStringLiteral("1:")));
    EXPECT_FALSE(Format::parseTimecode(QStringLiteral("   ")));
    // Spaces and tabs around the text are accepted above, but a line break is not.
    EXPECT_FALSE(Format::parseTimecode(QStringLiteral("1:30\n")));
}

} // namespace
