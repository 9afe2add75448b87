/*
 * Checks the arithmetic behind face blurring on plain rectangles, with no pictures or detectors
 * involved. The cases follow a region's way through it: which text counts as a plate, how a
 * picture is cut into tiles, how duplicate boxes merge, how boxes are padded or derived, and how a
 * region is clipped and its filter sized. Rectangles have y growing upwards, except where the last
 * test converts to and from top-down pixels. The tables hold worked results, so a changed constant
 * shows up as a failing row.
 */
#include "Tools/AI/BlurFaces/FaceBlurGeometry.h"

#include <QList>
#include <QRectF>

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

namespace {

using namespace FaceBlurGeometry;

struct PlateCase {
    const char *text;
    bool plate;
};

void PrintTo(const PlateCase &c, std::ostream *os) { *os << c.text; }

class PlateLikeTest : public ::testing::TestWithParam<PlateCase> {};

// The text is decoded as UTF-8, which the row with umlauts depends on.
TEST_P(PlateLikeTest, judgesRecognisedText)
{
    EXPECT_EQ(isPlateLike(QString::fromUtf8(GetParam().text)), GetParam().plate) << GetParam().text;
}

// The rows come in near pairs that differ in one respect. "AB 123" passes but lower-case "ab 123"
// does not; space and hyphen are accepted between groups, while dot and underscore are not.
// "ABC123456" fails with nine letters and digits, yet "M-AB 1234" passes: it is nine characters
// long but holds only seven letters and digits. Digits alone can pass, letters alone do not.
INSTANTIATE_TEST_SUITE_P(Table, PlateLikeTest,
                         ::testing::Values(PlateCase{"AB 123", true}, PlateCase{"AB-123", true},
                                           PlateCase{"ab 123", false}, PlateCase{"ABCDE", false},
                                           PlateCase{"A12", false}, PlateCase{"ABC123456", false},
                                           PlateCase{"12345678", true}, PlateCase{"AB.123", false},
                                           PlateCase{"M-AB 1234", true}, PlateCase{"Ab123", false},
                                           PlateCase{"ÄÖ 123", true}, PlateCase{"  ", false},
                                           PlateCase{"AB_123", false}));

// `side` is in picture pixels and `scale` is the enlargement applied to a tile; the starts are the
// expected lower-left corners, rows from the bottom up.
struct TileCase {
    QRectF extent;
    bool faces;
    double side;
    double scale;
    QList<double> rowStarts;
    QList<double> columnStarts;
};

void PrintTo(const TileCase &c, std::ostream *os)
{
    *os << c.extent.width() << "x" << c.extent.height() << (c.faces ? " faces" : " bodies");
}

class TilePlanTest : public ::testing::TestWithParam<TileCase> {};

// Tiles are listed row by row from the bottom; each row walks left to right, cut at the right and top.
TEST_P(TilePlanTest, tilesCoverThePictureWithAQuarterOverlap)
{
    const TileCase &c = GetParam();
    const TilePlan plan = c.faces ? faceTiles(c.extent) : bodyTiles(c.extent);
    EXPECT_NEAR(plan.side, c.side, 0.1);
    EXPECT_NEAR(plan.scale, c.scale, 0.01);
    // Uses the computed side rather than the rounded one in the table, so rounding does not add up
    // over many tiles.
    const QList<QRectF> all = tiles(c.extent, plan.side);
    // Must stop the test on a mismatch, since the loops below index `all` once for each row and
    // column pair.
    ASSERT_EQ(all.size(), c.rowStarts.size() * c.columnStarts.size());
    qsizetype i = 0;
    for (double y : c.rowStarts) {
        for (double x : c.columnStarts) {
            const QRectF &t = all[i++];
            EXPECT_NEAR(t.x(), x, 0.1);
            EXPECT_NEAR(t.y(), y, 0.1);
            // A tile is cut where the picture ends: in the first case the column at 750 is
            // min(1000 - 750, 500) = 250 wide.
            EXPECT_NEAR(t.width(), std::min(c.extent.right() - x, plan.side), 0.1);
            EXPECT_NEAR(t.height(), std::min(c.extent.bottom() - y, plan.side), 0.1);
        }
    }
}

// Starts lie 0.75 of a side apart: for 500 that is 0, 375 and 750, and the next, 1125, is past the
// edge. In the 4000 by 3000 cases the side grows, giving 80 face tiles (8 rows of 10) and 48 body
// tiles (6 rows of 8). Side times scale stays about 1500 for faces and 1400 for bodies. The last
// row shows that starts count from the picture's own corner, not from zero.
INSTANTIATE_TEST_SUITE_P(
    Table, TilePlanTest,
    ::testing::Values(TileCase{QRectF(0, 0, 1000, 800), true, 500, 3, {0, 375, 750}, {0, 375, 750}},
                      TileCase{QRectF(0, 0, 1000, 800), false, 700, 2, {0, 525}, {0, 525}},
                      TileCase{QRectF(0, 0, 4000, 3000), true, 547.7, 2.739, {0, 410.8, 821.6, 1232.4, 1643.2,
                                                                               2054.0, 2464.8, 2875.6},
                               {0, 410.8, 821.6, 1232.4, 1643.2, 2054.0, 2464.8, 2875.6, 3286.4, 3697.2}},
                      TileCase{QRectF(0, 0, 4000, 3000), false, 707.1, 1.980, {0, 530.3, 1060.7, 1591.0, 2121.3, 2651.6},
                               {0, 530.3, 1060.7, 1591.0, 2121.3, 2651.6, 3182.0, 3712.3}},
                      TileCase{QRectF(0, 0, 300, 200), true, 500, 3, {0}, {0}},
                      TileCase{QRectF(10, 20, 300, 200), true, 500, 3, {20}, {10}}));

TEST(FaceBlurGeometry, anEmptyPictureHasNoTiles)
{
    EXPECT_TRUE(tiles(QRectF(0, 0, 100, 0), 500).isEmpty());
}

struct MergeCase {
    const char *name;
    QList<QRectF> input;
    QList<QRectF> kept;
};

void PrintTo(const MergeCase &c, std::ostream *os) { *os << c.name; }

class MergeTest : public ::testing::TestWithParam<MergeCase> {};

// The lists are compared in order, so the sequence of the kept boxes is checked as well as their
// choice.
TEST_P(MergeTest, keepsTheLargerOfMostlyOverlappingBoxes)
{
    EXPECT_EQ(merged(GetParam().input), GetParam().kept) << GetParam().name;
}

// In "exactly half" the boxes share 5 by 10 = 50 of the smaller one's 100, and both stay; moving
// the larger by 0.1 makes that 51, and the smaller goes.
INSTANTIATE_TEST_SUITE_P(
    Table, MergeTest,
    ::testing::Values(
        // The same face from the whole picture and two tiles ends up once, the largest box.
        MergeCase{"same face thrice",
                  {QRectF(100, 100, 50, 50), QRectF(98, 98, 56, 56), QRectF(104, 104, 44, 44)},
                  {QRectF(98, 98, 56, 56)}},
        // Exactly half of the smaller box is not "more than half": both stay, larger first.
        MergeCase{"exactly half", {QRectF(0, 0, 10, 10), QRectF(5, 0, 20, 20)}, {QRectF(5, 0, 20, 20), QRectF(0, 0, 10, 10)}},
        MergeCase{"just over half", {QRectF(0, 0, 10, 10), QRectF(4.9, 0, 20, 20)}, {QRectF(4.9, 0, 20, 20)}},
        // Equal areas keep their input order.
        MergeCase{"stable", {QRectF(0, 0, 10, 10), QRectF(50, 50, 10, 10)}, {QRectF(0, 0, 10, 10), QRectF(50, 50, 10, 10)}},
        MergeCase{"zero area never dropped", {QRectF(0, 0, 10, 10), QRectF(2, 2, 0, 5)}, {QRectF(0, 0, 10, 10), QRectF(2, 2, 0, 5)}},
        MergeCase{"none", {}, {}}));

TEST(FaceBlurGeometry, mapsPadsAndDerivesHeads)
{
    const QRectF extent(0, 0, 200, 100);
    // x is 10 + 0.25 * 200 = 60 and y is 20 + 0.5 * 100 = 70, so the picture's offset is added
    // after scaling.
    EXPECT_EQ(pixelRect(QRectF(0.25, 0.5, 0.5, 0.25), QRectF(10, 20, 200, 100)), QRectF(60, 70, 100, 25));
    // 0.28 grows a box to 1.56 times its size before clipping.
    const QRectF padded = pad(QRectF(50, 40, 50, 20), extent, 0.28);
    EXPECT_DOUBLE_EQ(padded.width(), 78);
    EXPECT_DOUBLE_EQ(padded.height(), 31.2);
    // Padding adds 0.28 * 50 = 14 on each side, but left and bottom are clipped at 0, leaving 50 +
    // 14 = 64.
    EXPECT_EQ(pad(QRectF(0, 0, 50, 50), extent, 0.28), QRectF(0, 0, 64, 64));
    // The head is the top 30 % of the body box (y grows upwards), centred, 55 % wide.
    const QRectF head = headBox(QRectF(100, 0, 100, 200));
    // 55 % of 100 is 55, centred at 100 + 22.5; the top 30 % of a body 200 high starts at 140.
    EXPECT_DOUBLE_EQ(head.x(), 122.5);
    EXPECT_DOUBLE_EQ(head.y(), 140);
    EXPECT_DOUBLE_EQ(head.width(), 55);
    EXPECT_DOUBLE_EQ(head.height(), 60);
    // The face spans 100 to 120 and grows by half its size, 10, on each side, so centres from 90
    // to 130 count as near.
    const QList<QRectF> faces{QRectF(100, 100, 20, 20)};
    EXPECT_TRUE(isNearFace(QRectF(115, 115, 10, 10), faces));  // centre 120,120: inside the grown face
    EXPECT_TRUE(isNearFace(QRectF(124, 124, 10, 10), faces));  // centre 129,129: within the half-size margin
    EXPECT_FALSE(isNearFace(QRectF(127, 127, 10, 10), faces)); // centre 132,132: beyond it
}

struct RegionCase {
    QRectF region;
    QRectF pixels;
    double block;
    double radius;
};

void PrintTo(const RegionCase &c, std::ostream *os)
{
    *os << c.region.x() << "," << c.region.y() << " " << c.region.width() << "x" << c.region.height();
}

class RegionTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RegionTest, clipsRoundsOutwardsAndSizesTheFilter)
{
    const QRectF extent(0, 0, 200, 100);
    const RegionCase &c = GetParam();
    const QRectF pixels = regionPixels(c.region, extent);
    EXPECT_EQ(pixels, c.pixels);
    // Regions that vanish have no filter size, so the zeros in their rows are placeholders; the
    // comparison above has already checked that they came out empty.
    if (pixels.isNull())
        return;
    EXPECT_NEAR(blockSide(pixels), c.block, 1e-9);
    EXPECT_NEAR(blurRadius(pixels), c.radius, 0.01);
}

// The sizes follow the shorter side after clipping: 40 gives a block of 40 / 5 = 8 and a radius of
// 40 / 3.5 = 11.43, and neither goes below 3. Rounding is outwards: 10.5 to 19.6 becomes 10 to 20.
// The third row is clipped from 60 by 60 to 40 by 20 first, so its block is 4.
INSTANTIATE_TEST_SUITE_P(Table, RegionTest,
                         ::testing::Values(RegionCase{QRectF(10, 10, 100, 40), QRectF(10, 10, 100, 40), 8, 11.43},
                                           RegionCase{QRectF(10.5, 10.2, 9.1, 9.4), QRectF(10, 10, 10, 10), 3, 3},
                                           RegionCase{QRectF(-20, 80, 60, 60), QRectF(0, 80, 40, 20), 4, 5.71},
                                           RegionCase{QRectF(199.5, 10, 30, 30), QRectF(199, 10, 1, 30), 3, 3},
                                           RegionCase{QRectF(250, 10, 30, 30), QRectF(), 0, 0},
                                           RegionCase{QRectF(10, 10, 0, 30), QRectF(), 0, 0}));

TEST(FaceBlurGeometry, convertsBetweenBottomUpAndTopDown)
{
    // The flipped y is height - y - box height: 100 - 0 - 30 = 70, and the same sum leads back to
    // 0.
    EXPECT_EQ(topDown(QRectF(10, 0, 20, 30), 100), QRect(10, 70, 20, 30));
    EXPECT_EQ(bottomUp(QRect(10, 70, 20, 30), 100), QRectF(10, 0, 20, 30));
}

} // namespace
