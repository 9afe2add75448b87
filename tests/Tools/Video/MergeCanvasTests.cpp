/*
 * Works out the canvas on which videos of different shapes are merged, without opening a video. A
 * table feeds lists of sizes and a canvas choice to `MergeCanvases::size` and compares the result.
 * Matching the first uses the first measurable size, while the other choices build their shape
 * from the longest side found in the list. The remaining tests cover the stored strings and how a
 * track's transform changes its displayed size.
 */
#include "Tools/Video/Merge/MergeCanvas.h"

#include "Tools/Video/Merge/VideoMerger.h"

#include <gtest/gtest.h>

#include <QTransform>

namespace {

struct CanvasCase {
    const char *name;
    QList<QSizeF> sizes;
    MergeCanvas canvas;
    QSizeF expected;
};

class MergeCanvasSizes : public ::testing::TestWithParam<CanvasCase> {};

TEST_P(MergeCanvasSizes, CanvasFollowsTheFirstOrTheLongestSideAndIsEven)
{
    EXPECT_EQ(MergeCanvases::size(GetParam().canvas, GetParam().sizes), GetParam().expected);
}

// The longest side is 1920 in both, once as a width and once as a height, so the shaped canvases
// do not depend on which way a clip lies.
const QList<QSizeF> hdAndPortrait{QSizeF(1920, 1080), QSizeF(1080, 1920)};

// The short side is 9/16 of the long one: 1000 × 9 ÷ 16 = 562.5, which ends as the even 562. A
// size with a zero side is skipped, and when none is left the result is 1920 × 1080 whatever
// canvas was asked for. No side goes below 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeCanvasSizes,
    ::testing::Values(
        CanvasCase{"matchFirst", hdAndPortrait, MergeCanvas::matchFirst, QSizeF(1920, 1080)},
        CanvasCase{"landscape", hdAndPortrait, MergeCanvas::landscape, QSizeF(1920, 1080)},
        CanvasCase{"portrait", hdAndPortrait, MergeCanvas::portrait, QSizeF(1080, 1920)},
        CanvasCase{"square", hdAndPortrait, MergeCanvas::square, QSizeF(1920, 1920)},
        CanvasCase{"smallFirst", {QSizeF(1280, 720), QSizeF(3840, 2160)}, MergeCanvas::matchFirst, QSizeF(1280, 720)},
        CanvasCase{"largestWins", {QSizeF(1280, 720), QSizeF(3840, 2160)}, MergeCanvas::landscape, QSizeF(3840, 2160)},
        CanvasCase{"shortSideRoundedThenEven", {QSizeF(1000, 500)}, MergeCanvas::landscape, QSizeF(1000, 562)},
        CanvasCase{"oddFirstMadeEven", {QSizeF(1281, 721)}, MergeCanvas::matchFirst, QSizeF(1280, 720)},
        CanvasCase{"zeroSizesIgnored", {QSizeF(0, 1080), QSizeF(640, 360)}, MergeCanvas::matchFirst, QSizeF(640, 360)},
        CanvasCase{"nothingMeasurable", {}, MergeCanvas::square, QSizeF(1920, 1080)},
        CanvasCase{"onlyZeroSizes", {QSizeF(0, 0)}, MergeCanvas::portrait, QSizeF(1920, 1080)},
        CanvasCase{"tinyBecomesTwo", {QSizeF(1, 1)}, MergeCanvas::square, QSizeF(2, 2)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MergeCanvas, ValuesRoundTripInOrder)
{
    QStringList values;
    for (MergeCanvas canvas : MergeCanvases::allCases()) {
        values << MergeCanvases::toString(canvas);
        EXPECT_EQ(MergeCanvases::fromString(values.last()), canvas);
    }
    // The order of the list is checked along with the strings, and matching is case-sensitive, so
    // "Square" gives no value.
    EXPECT_EQ(values, (QStringList{"matchFirst", "landscape", "portrait", "square"}));
    EXPECT_EQ(MergeCanvases::fromString(QStringLiteral("Square")), std::nullopt);
    EXPECT_EQ(MergeOptions{}.canvas, MergeCanvas::matchFirst);
}

TEST(VideoMerger, DisplaySizeSwapsSidesForAQuarterTurn)
{
    // Maps (x, y) to (1080 − y, x): the corner (1920, 1080) lands on (0, 1920), so the picture
    // covers 1080 × 1920. The half turn below maps to (640 − x, 360 − y) and keeps its sides.
    const QTransform quarterTurn(0, 1, -1, 0, 1080, 0);
    EXPECT_EQ(VideoMerger::displaySize(QSizeF(1920, 1080), quarterTurn), QSizeF(1080, 1920));
    EXPECT_EQ(VideoMerger::displaySize(QSizeF(1920, 1080), QTransform()), QSizeF(1920, 1080));
    EXPECT_EQ(VideoMerger::displaySize(QSizeF(640, 360), QTransform(-1, 0, 0, -1, 640, 360)), QSizeF(640, 360));
}

} // namespace
