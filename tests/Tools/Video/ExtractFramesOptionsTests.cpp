/*
 * Checks which moments of a video are picked for frame extraction, and the names and size
 * estimates that go with them. A table pairs options and a duration with the expected number of
 * times and the first and last of them, and one parameterised test runs through its rows. A
 * separate test checks the spacing between times. The last test covers estimates, file names,
 * string conversions and defaults, and needs no video on disk because its items carry made-up
 * paths.
 */
#include "Tools/Video/ExtractFrames/ExtractFramesJob.h"
#include "Tools/Video/ExtractFrames/VideoFrameExtractor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

ExtractFramesOptions every(double seconds)
{
    ExtractFramesOptions options;
    options.intervalSeconds = seconds;
    return options;
}

ExtractFramesOptions count(int frames)
{
    ExtractFramesOptions options;
    options.selection = FrameSelection::count;
    options.frameCount = frames;
    return options;
}

// `size` is the expected number of times; when it is 0, `first` and `last` are not looked at.
struct TimesCase {
    const char *name;
    ExtractFramesOptions options;
    double duration;
    int size;
    double first;
    double last;
};

class FrameTimesTest : public ::testing::TestWithParam<TimesCase> {};

TEST_P(FrameTimesTest, ListsTheExpectedTimes)
{
    const TimesCase &c = GetParam();
    const QList<double> times = c.options.frameTimes(c.duration);
    ASSERT_EQ(times.size(), c.size);
    // The count has to agree with the list, since both must apply the same limits and the same
    // rule for a missing duration.
    EXPECT_EQ(c.options.frameCountFor(c.duration), c.size);
    // first() and last() must not be called on an empty QList.
    if (c.size == 0)
        return;
    EXPECT_NEAR(times.first(), c.first, 1e-9);
    EXPECT_NEAR(times.last(), c.last, 1e-6);
    for (qsizetype i = 1; i < times.size(); ++i)
        EXPECT_LT(times[i - 1], times[i]);
}

const double nan = std::numeric_limits<double>::quiet_NaN();

// Interval times start at 0 and lie at least 0.05 s apart: 60 ÷ 0.05 = 1200 times, the last at
// 1199 × 0.05 = 59.95. Over 200 s that would be 4000, so the cap of 2000 ends the list at 99.95. A
// time almost at the end is dropped: in 10.0005 s, second 10 is left out. Count times sit
// mid-slice: 60 ÷ 2000 = 0.03, so the first is 0.015.
INSTANTIATE_TEST_SUITE_P(
    Examples, FrameTimesTest,
    ::testing::Values(TimesCase{"EverySecondOfTen", every(1), 10, 10, 0, 9},
                      TimesCase{"EndLimitJustPastNine", every(1), 10.0005, 10, 0, 9},
                      TimesCase{"TinyIntervalActsAsAWentieth", every(0.01), 60, 1200, 0, 59.95},
                      TimesCase{"CappedAtTwoThousand", every(0.01), 200, 2000, 0, 99.95},
                      TimesCase{"NotANumberActsAsAWentieth", every(nan), 1, 20, 0, 0.95},
                      TimesCase{"VeryShortVideo", every(1), 0.0005, 1, 0, 0},
                      TimesCase{"TwelveOverSixty", count(12), 60, 12, 2.5, 57.5},
                      TimesCase{"ZeroCountIsOneInTheMiddle", count(0), 60, 1, 30, 30},
                      TimesCase{"NegativeCountIsOne", count(-3), 8, 1, 4, 4},
                      TimesCase{"CountCappedAtTwoThousand", count(5000), 60, 2000, 0.015, 59.985},
                      TimesCase{"NoDurationInterval", every(1), 0, 0, 0, 0},
                      TimesCase{"NoDurationCount", count(12), 0, 0, 0, 0},
                      TimesCase{"NotANumberDuration", count(12), nan, 0, 0, 0}),
    [](const ::testing::TestParamInfo<TimesCase> &info) { return std::string(info.param.name); });

TEST(FrameTimesTest, CountTimesAreTheMiddlesOfEqualSlices)
{
    // Slices of 60 ÷ 12 = 5 s have their middles at 2.5, 7.5 and so on up to 57.5.
    const QList<double> times = count(12).frameTimes(60);
    for (qsizetype i = 0; i < times.size(); ++i)
        EXPECT_DOUBLE_EQ(times[i], 2.5 + 5.0 * double(i));
}

FileItem item(const char *path, std::optional<double> duration, std::optional<QSizeF> size)
{
    FileItem value(QUuid::createUuid(), QUrl::fromLocalFile(QString::fromUtf8(path)), FileKind::video, 1234);
    value.durationSeconds = duration;
    value.pixelSize = size;
    return value;
}

TEST(ExtractFramesJobNamesTest, EstimatesNamesAndEnumerations)
{
    ExtractFramesOptions jpeg;
    jpeg.format = FrameImageFormat::jpeg;
    const QSizeF hd(1920, 1080);
    // Ten seconds at the default interval of 1 s give 10 frames. PNG is reckoned at 1.6 bytes a
    // pixel, 1920 × 1080 × 1.6 × 10 = 33,177,600, and JPEG at 0.35, which gives 7,257,600.
    EXPECT_EQ(ExtractFramesJob(item("/v/a.mp4", 10, hd), {}).estimatedOutputBytes(), 33'177'600);
    EXPECT_EQ(ExtractFramesJob(item("/v/a.mp4", 10, hd), jpeg).estimatedOutputBytes(), 7'257'600);
    // An unknown pixel size is estimated as if it were 1920 × 1080, while an unknown or zero
    // duration gives 0.
    EXPECT_EQ(ExtractFramesJob(item("/v/a.mp4", 10, std::nullopt), {}).estimatedOutputBytes(), 33'177'600);
    EXPECT_EQ(ExtractFramesJob(item("/v/a.mp4", std::nullopt, hd), {}).estimatedOutputBytes(), 0);
    EXPECT_EQ(ExtractFramesJob(item("/v/a.mp4", 0, hd), {}).estimatedOutputBytes(), 0);

    EXPECT_EQ(ExtractFramesJob::outputName(item("/v/Holiday.mp4", {}, {})), QStringLiteral("Holiday frames"));
    EXPECT_EQ(ExtractFramesJob::baseName(item("/v/clip.final.mov", {}, {})), QStringLiteral("clip.final"));
    EXPECT_EQ(ExtractFramesJob::baseName(item("/v/clip", {}, {})), QStringLiteral("clip"));

    // The number is padded to four digits, or to as many as the total needs: 12000 has five, so
    // frame 3 becomes 00003.
    EXPECT_EQ(VideoFrameExtractor::frameFileName(QStringLiteral("a"), 7, 12, FrameImageFormat::png),
              QStringLiteral("a-0007.png"));
    EXPECT_EQ(VideoFrameExtractor::frameFileName(QStringLiteral("a"), 2000, 2000, FrameImageFormat::jpeg),
              QStringLiteral("a-2000.jpg"));
    EXPECT_EQ(VideoFrameExtractor::frameFileName(QStringLiteral("a"), 3, 12000, FrameImageFormat::png),
              QStringLiteral("a-00003.png"));

    EXPECT_EQ(FrameImageFormats::fromString(QStringLiteral("jpeg")), FrameImageFormat::jpeg);
    // The option's string is "jpeg" although the written files end in ".jpg"; the two must not be
    // mixed up.
    EXPECT_FALSE(FrameImageFormats::fromString(QStringLiteral("jpg")));
    EXPECT_EQ(FrameSelections::fromString(QStringLiteral("count")), FrameSelection::count);
    EXPECT_FALSE(FrameSelections::fromString(QStringLiteral("every")));

    const ExtractFramesOptions defaults;
    // The values are positional, so reordering the fields of the struct breaks this line.
    EXPECT_EQ(defaults, (ExtractFramesOptions{FrameSelection::interval, 1.0, 12, FrameImageFormat::png, 0.9}));
}

} // namespace
