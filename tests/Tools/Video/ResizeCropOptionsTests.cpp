/*
 * Pins down the arithmetic behind the crop tool without encoding a video: the aspect list, the
 * centred crop for an aspect, and the pixel sizes taken from a crop. A crop is a rectangle of
 * fractions; cropPixelSize() turns it into even pixels for a given display size, and
 * outputPixelSize() gives that same size unless a usable typed size replaces it. The job's output
 * name is checked at the end.
 */
#include "Tools/Video/ResizeCrop/ResizeCropOptions.h"

#include "Tools/Video/ResizeCrop/ResizeCropJob.h"

#include <gtest/gtest.h>

namespace {

TEST(CropAspect, CasesTitlesAndRatiosInPickerOrder)
{
    QStringList values, titles;
    for (CropAspect aspect : CropAspects::allCases()) {
        values << CropAspects::toString(aspect);
        titles << CropAspects::title(aspect);
        // Each stored name must lead back to the aspect it came from.
        EXPECT_EQ(CropAspects::fromString(values.last()), aspect);
    }
    EXPECT_EQ(values, (QStringList{"original", "r9x16", "r1x1", "r16x9", "r4x5", "free"}));
    EXPECT_EQ(titles, (QStringList{"Original", "9:16", "1:1", "16:9", "4:5", "Free"}));
    // The title is not accepted in place of the stored name r9x16.
    EXPECT_EQ(CropAspects::fromString(QStringLiteral("9:16")), std::nullopt);
    // Neither original nor free has a fixed ratio, so callers must check before dereferencing the
    // result.
    EXPECT_EQ(CropAspects::ratio(CropAspect::original), std::nullopt);
    EXPECT_EQ(CropAspects::ratio(CropAspect::free), std::nullopt);
    EXPECT_DOUBLE_EQ(*CropAspects::ratio(CropAspect::r16x9), 1.7777777777777777);
    EXPECT_DOUBLE_EQ(*CropAspects::ratio(CropAspect::r4x5), 0.8);
}

// For 9:16 on 1920x1080 the full height is kept and the width is 1080 * 9 / 16 = 607.5, which is
// 607.5 / 1920 = 0.31640625 of the frame. The rest is split evenly, so x = (1 - 0.31640625) / 2 =
// 0.341796875.
TEST(ResizeCropOptions, CentredCropIsTheLargestOfTheRatio)
{
    EXPECT_EQ(ResizeCropOptions::centeredCrop(CropAspect::r9x16, QSizeF(1920, 1080)),
              QRectF(0.341796875, 0, 0.31640625, 1));
    EXPECT_EQ(ResizeCropOptions::centeredCrop(CropAspect::r1x1, QSizeF(1080, 1920)), QRectF(0, 0.21875, 1, 0.5625));
    EXPECT_EQ(ResizeCropOptions::centeredCrop(CropAspect::r1x1, QSizeF(500, 500)), QRectF(0, 0, 1, 1));
    EXPECT_EQ(ResizeCropOptions::centeredCrop(CropAspect::free, QSizeF(1920, 1080)), QRectF(0, 0, 1, 1));
    // A frame with a zero side has no ratio to fit, so the whole frame is the answer.
    EXPECT_EQ(ResizeCropOptions::centeredCrop(CropAspect::r16x9, QSizeF(0, 1080)), QRectF(0, 0, 1, 1));
}

// One row: a crop in fractions, the display size it applies to, the typed size with its switch,
// and the two sizes expected from them.
struct SizeCase {
    const char *name;
    QRectF crop;
    QSizeF display;
    bool resize;
    int width, height;
    QSizeF expectedCrop;
    QSizeF expectedOutput;
};

class ResizeCropSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ResizeCropSizes, EvenPixelSizesOfCropAndOutput)
{
    ResizeCropOptions options;
    options.cropNorm = GetParam().crop;
    options.resizeEnabled = GetParam().resize;
    options.outputWidth = GetParam().width;
    options.outputHeight = GetParam().height;
    EXPECT_EQ(options.cropPixelSize(GetParam().display), GetParam().expectedCrop);
    EXPECT_EQ(options.outputPixelSize(GetParam().display), GetParam().expectedOutput);
}

// Sizes are rounded to the nearest pixel first and then lowered to an even number. In
// halfUpThenEven, 1215 * 0.5 = 607.5 becomes 608, and 11 becomes 10; cutting off the fraction
// first would give 606. In tinyCropIsTwo, the height 1.08 becomes 1 and would drop to 0, so 2 is
// the floor. A typed width of 1 discards the typed height of 500 as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResizeCropSizes,
    ::testing::Values(
        SizeCase{"wholeOddFrame", QRectF(0, 0, 1, 1), QSizeF(1921, 1081), false, 0, 0, QSizeF(1920, 1080), QSizeF(1920, 1080)},
        SizeCase{"nineSixteenOfHd", QRectF(0.341796875, 0, 0.31640625, 1), QSizeF(1920, 1080), false, 0, 0,
                 QSizeF(608, 1080), QSizeF(608, 1080)},
        SizeCase{"nineSixteenOf4k", QRectF(0.341796875, 0, 0.31640625, 1), QSizeF(3840, 2160), false, 0, 0,
                 QSizeF(1214, 2160), QSizeF(1214, 2160)},
        SizeCase{"typedSizeMadeEven", QRectF(0, 0, 1, 1), QSizeF(1920, 1080), true, 1001, 563, QSizeF(1920, 1080),
                 QSizeF(1000, 562)},
        SizeCase{"typedWidthOfOneIgnored", QRectF(0, 0, 1, 1), QSizeF(1920, 1080), true, 1, 500, QSizeF(1920, 1080),
                 QSizeF(1920, 1080)},
        SizeCase{"resizeOffIgnoresTypedSize", QRectF(0, 0, 0.5, 0.5), QSizeF(640, 360), false, 100, 100,
                 QSizeF(320, 180), QSizeF(320, 180)},
        SizeCase{"halfUpThenEven", QRectF(0, 0, 0.5, 1), QSizeF(1215, 11), false, 0, 0, QSizeF(608, 10), QSizeF(608, 10)},
        SizeCase{"tinyCropIsTwo", QRectF(0, 0, 0.001, 0.001), QSizeF(1920, 1080), false, 0, 0, QSizeF(2, 2), QSizeF(2, 2)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ResizeCropJob, OutputNameDropsOnlyTheLastExtension)
{
    const auto item = [](const QString &name) {
        return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/v/") + name), FileKind::video, 0);
    };
    EXPECT_EQ(ResizeCropJob::outputName(item(QStringLiteral("Holiday.mov"))), QStringLiteral("Holiday cropped.mp4"));
    EXPECT_EQ(ResizeCropJob::outputName(item(QStringLiteral("My.Clip.mov"))), QStringLiteral("My.Clip cropped.mp4"));
    // With no extension to drop, the whole name is kept.
    EXPECT_EQ(ResizeCropJob::outputName(item(QStringLiteral("clip"))), QStringLiteral("clip cropped.mp4"));
    EXPECT_EQ(ResizeCropJob({}, {}).jobClass(), JobClass::heavy);
}

} // namespace
