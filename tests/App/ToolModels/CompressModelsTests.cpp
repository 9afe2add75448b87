/*
 * Checks the size predictions shown before a compression runs, for videos and for pictures. The
 * items refer to files that do not exist, so the numbers must come from the byte size and duration
 * they carry. Tables of inputs pin the exact bytes, the cap at the source size, the point from
 * which a saving counts as a gain, and sums too large for a 64-bit integer.
 */
#include "App/ToolModels/CompressModel.h"
#include "App/ToolModels/ImageCompressModel.h"
#include "BatchModelChecks.h"

#include <gtest/gtest.h>

#include <limits>

using namespace BatchModelChecks;

namespace {

constexpr qint64 int64Max = std::numeric_limits<qint64>::max();

/// An item for a file that is not on disk: the estimates must work from what the item carries.
FileItem clip(qint64 bytes, std::optional<double> seconds)
{
    // The helper's default size of 1000 bytes is replaced below, and a null duration stands for
    // one that is not known.
    FileItem file = absentFile(QStringLiteral("clip.mp4"));
    file.byteSize = bytes;
    file.durationSeconds = seconds;
    return file;
}

CompressOptions preset(CompressPreset preset)
{
    CompressOptions options;
    options.preset = preset;
    return options;
}

CompressOptions custom(CustomAim aim, double targetMB, double quality)
{
    CompressOptions options;
    options.preset = CompressPreset::custom;
    options.customAim = aim;
    options.customTargetMB = targetMB;
    options.quality = quality;
    return options;
}

struct VideoCase {
    const char *name;
    CompressOptions options;
    QList<FileItem> files;
    CompressModel::Estimate expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const VideoCase &c, std::ostream *os)
{
    *os << c.name;
}

class CompressEstimate : public ::testing::TestWithParam<VideoCase> {};

TEST_P(CompressEstimate, PredictsFromTheItemsAlone)
{
    CompressModel model;
    model.setOptions(GetParam().options);
    const CompressModel::Estimate estimate = model.estimate(GetParam().files);
    // The fields are compared one at a time so that a failure tells which of them is off.
    EXPECT_EQ(estimate.before, GetParam().expected.before);
    EXPECT_EQ(estimate.after, GetParam().expected.after);
    EXPECT_EQ(estimate.isReady, GetParam().expected.isReady);
    EXPECT_EQ(estimate.hasGain, GetParam().expected.hasGain);
}

// A custom target of 25 MB predicts 23,749,995 bytes, just under 95 % of 25,000,000. With an
// unknown duration, before still counts both files (60,000,000) while after holds the known one
// alone (15,199,995), so the estimate is not ready. A duration of zero is known and predicts 0
// bytes. Two sources of the largest integer would overflow when added, so both sums stop at that
// value.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompressEstimate,
    ::testing::Values(
        VideoCase{"empty", preset(CompressPreset::whatsApp), {}, {0, 0, false, false}},
        VideoCase{"whatsApp", preset(CompressPreset::whatsApp), {clip(50'000'000, 60)},
                  {50'000'000, 15'199'995, true, true}},
        VideoCase{"quality", custom(CustomAim::quality, 25, 0.6), {clip(50'000'000, 60)},
                  {50'000'000, 30'383'992, true, true}},
        VideoCase{"fullQualityStaysBelowTheSource", custom(CustomAim::quality, 25, 1.0), {clip(50'000'000, 60)},
                  {50'000'000, 49'999'995, true, false}},
        VideoCase{"discordAlreadySmall", preset(CompressPreset::discord), {clip(8'000'000, 60)},
                  {8'000'000, 7'999'995, true, false}},
        VideoCase{"customSize", custom(CustomAim::size, 25, 0.6), {clip(100'000'000, 60)},
                  {100'000'000, 23'749'995, true, true}},
        // An hour leaves the budget no room for video: the floor plans more than the source, so it is capped.
        VideoCase{"floorCappedAtTheSource", preset(CompressPreset::whatsApp), {clip(100'000'000, 3600)},
                  {100'000'000, 100'000'000, true, false}},
        VideoCase{"unknownDuration", preset(CompressPreset::whatsApp),
                  {clip(50'000'000, 60), clip(10'000'000, std::nullopt)}, {60'000'000, 15'199'995, false, true}},
        VideoCase{"zeroDurationCountsAsKnown", preset(CompressPreset::whatsApp), {clip(1'000, 0)},
                  {1'000, 0, true, true}},
        VideoCase{"sumsSaturate", preset(CompressPreset::whatsApp), {clip(int64Max, 1e300), clip(int64Max, 1e300)},
                  {int64Max, int64Max, true, false}}),
    [](const ::testing::TestParamInfo<VideoCase> &info) { return std::string(info.param.name); });

ImageCompressOptions target(double kilobytes)
{
    ImageCompressOptions options;
    options.targetKB = kilobytes;
    return options;
}

FileItem picture(qint64 bytes)
{
    FileItem file = absentFile(QStringLiteral("photo.jpg"), FileKind::image);
    file.byteSize = bytes;
    return file;
}

// The prediction is the smaller of target and source, with 1 KB as 1000 bytes: 500 KB gives
// 500,000 for a 2,000,000-byte picture, but a 300,000-byte one keeps its size. Zero and negative
// targets give 0, 0.0009 KB is 0.9 bytes and is cut to 0, and 1e300 has to be capped before it can
// fit an integer.
TEST(ImageCompressEstimate, EachPictureIsPredictedAtTheTargetButNeverAboveItsOwnSize)
{
    struct Case {
        double targetKB;
        qint64 bytes;
        qint64 expected;
    };
    const QList<Case> cases{
        {500, 2'000'000, 500'000},
        {500, 300'000, 300'000},
        {0, 2'000'000, 0},
        {-5, 2'000'000, 0},
        {0.0009, 2'000'000, 0},
        {1e300, 2'000'000, 2'000'000},
    };
    for (const Case &c : cases) {
        ImageCompressModel model;
        model.setOptions(target(c.targetKB));
        EXPECT_EQ(model.perFileEstimate(picture(c.bytes)), c.expected) << c.targetKB << " KB, " << c.bytes;
        const ImageCompressModel::Estimate single = model.estimate({picture(c.bytes)});
        EXPECT_EQ(single.after, c.expected);
        EXPECT_EQ(single.before, c.bytes);
    }
}

// The limit itself is no gain: 970,000 of 1,000,000 bytes is exactly 97 %, while 969,999 is below
// it. Each file is capped before adding, so 2,000,000 and 300,000 at 500 KB give 500,000 + 300,000
// = 800,000. An empty list has no gain.
TEST(ImageCompressEstimate, GainNeedsAResultBelowNinetySevenPercent)
{
    struct Case {
        double targetKB;
        QList<qint64> sizes;
        ImageCompressModel::Estimate expected;
    };
    const QList<Case> cases{
        {500, {}, {0, 0, false}},
        {500, {2'000'000, 300'000}, {2'300'000, 800'000, true}},
        {970, {1'000'000}, {1'000'000, 970'000, false}},
        {969.999, {1'000'000}, {1'000'000, 969'999, true}},
        {1e300, {int64Max, 1}, {int64Max, int64Max, false}},
    };
    for (const Case &c : cases) {
        ImageCompressModel model;
        model.setOptions(target(c.targetKB));
        QList<FileItem> files;
        for (qint64 size : c.sizes)
            files.append(picture(size));
        const ImageCompressModel::Estimate estimate = model.estimate(files);
        EXPECT_EQ(estimate.before, c.expected.before) << c.targetKB;
        EXPECT_EQ(estimate.after, c.expected.after) << c.targetKB;
        EXPECT_EQ(estimate.hasGain, c.expected.hasGain) << c.targetKB;
    }
}

TEST(ImageCompressEstimate, FormatAndLocationDoNotEnterThePrediction)
{
    ImageCompressModel model;
    const QList<FileItem> files{picture(2'000'000), picture(100'000)};
    // Taken with the default options, so the comparison below also needs the default target to
    // predict the same as 500 KB.
    const ImageCompressModel::Estimate jpeg = model.estimate(files);
    model.setOptions({ImageFormat::webp, 500, true});
    EXPECT_EQ(model.estimate(files), jpeg);
}

} // namespace
