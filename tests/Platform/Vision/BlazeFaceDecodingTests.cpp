#include "Platform/Vision/Internal/BlazeFaceDecoding.h"

#include <QRegion>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace BlazeFace;

// Both grids' anchors sit at their cells' centres: 16 × 16 cells of 2, then 8 × 8 cells of 6.
TEST(BlazeFaceDecoding, AnchorsFollowTheTwoGrids)
{
    struct Case {
        int index;
        QPointF centre;
    };
    const Case cases[] = {
        {0, {0.5 / 16, 0.5 / 16}},   {1, {0.5 / 16, 0.5 / 16}},     {2, {1.5 / 16, 0.5 / 16}},
        {32, {0.5 / 16, 1.5 / 16}},  {511, {15.5 / 16, 15.5 / 16}}, {512, {0.5 / 8, 0.5 / 8}},
        {517, {0.5 / 8, 0.5 / 8}},   {518, {1.5 / 8, 0.5 / 8}},     {512 + 6 * 8, {0.5 / 8, 1.5 / 8}},
        {895, {7.5 / 8, 7.5 / 8}},
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(anchorCentre(c.index).x(), c.centre.x()) << c.index;
        EXPECT_DOUBLE_EQ(anchorCentre(c.index).y(), c.centre.y()) << c.index;
    }
    EXPECT_EQ(kFirstGridAnchors + kSecondGridAnchors, 896);
}

// Scores are logits; offsets and sizes are input pixels, so they scale with the model's side.
TEST(BlazeFaceDecoding, DecodesScoresAndBoxesAroundTheirAnchors)
{
    std::vector<float> scores(kSecondGridAnchors, -10.0f);
    std::vector<float> boxes(size_t(kSecondGridAnchors) * kValuesPerAnchor, 0.0f);
    // Anchor 6 of the second grid (cell (1, 0), centre (0.1875, 0.0625)) sees a face 64 × 32 pixels of a
    // 256-pixel square, 16 pixels right of its anchor.
    scores[6] = 2.0f;
    boxes[6 * kValuesPerAnchor + 0] = 16;
    boxes[6 * kValuesPerAnchor + 2] = 64;
    boxes[6 * kValuesPerAnchor + 3] = 32;
    scores[7] = 0.0f; // sigmoid 0.5: below a 0.6 threshold

    std::vector<Detection> found;
    decode(scores.data(), boxes.data(), kSecondGridAnchors, kFirstGridAnchors, 256, 0.6f, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].score, 1.0 / (1.0 + std::exp(-2.0)), 1e-6);
    const QPointF centre(0.1875 + 16.0 / 256, 0.0625);
    EXPECT_NEAR(found[0].box.center().x(), centre.x(), 1e-9);
    EXPECT_NEAR(found[0].box.center().y(), centre.y(), 1e-9);
    EXPECT_NEAR(found[0].box.width(), 0.25, 1e-9);
    EXPECT_NEAR(found[0].box.height(), 0.125, 1e-9);

    // An absurd logit stays finite; a box without size is dropped.
    scores[8] = 1e9f;
    found.clear();
    decode(scores.data(), boxes.data(), kSecondGridAnchors, kFirstGridAnchors, 256, 0.6f, found);
    EXPECT_EQ(found.size(), 1u);
}

TEST(BlazeFaceDecoding, OverlappingDetectionsBlendIntoOneWeightedByScore)
{
    const std::vector<Detection> detections{
        {QRectF(0.10, 0.10, 0.20, 0.20), 0.6f},
        {QRectF(0.60, 0.60, 0.10, 0.10), 0.7f}, // elsewhere
        {QRectF(0.12, 0.12, 0.20, 0.20), 0.9f},
    };
    const std::vector<Detection> blendedFaces = blended(detections, 0.3);
    ASSERT_EQ(blendedFaces.size(), 2u);
    // The most confident first; the two overlapping ones averaged 0.9 : 0.6.
    EXPECT_FLOAT_EQ(blendedFaces[0].score, 0.9f);
    EXPECT_NEAR(blendedFaces[0].box.left(), (0.12 * 0.9 + 0.10 * 0.6) / 1.5, 1e-9);
    EXPECT_NEAR(blendedFaces[0].box.right(), (0.32 * 0.9 + 0.30 * 0.6) / 1.5, 1e-9);
    EXPECT_EQ(blendedFaces[1].box, QRectF(0.60, 0.60, 0.10, 0.10));

    // Exactly touching boxes do not overlap; identical ones overlap wholly.
    EXPECT_EQ(overlap(QRectF(0, 0, 1, 1), QRectF(1, 0, 1, 1)), 0.0);
    EXPECT_EQ(overlap(QRectF(0, 0, 1, 1), QRectF(0, 0, 1, 1)), 1.0);
    EXPECT_TRUE(blended({}, 0.3).empty());
}

// A 1280 × 720 frame fills the 256 square's width and is centred in its height: 256 × 144 at y 56.
TEST(BlazeFaceDecoding, LetterboxMapsBackIntoThePicturesPixels)
{
    const Letterbox box = Letterbox::fit(QSize(1280, 720), 256);
    EXPECT_EQ(box.scaled, QSize(256, 144));
    EXPECT_EQ(box.offset, QPoint(0, 56));
    // The square's point (64, 56 + 36) is the frame's (320, 180); 32 square pixels are 160 frame pixels.
    const QRectF mapped = box.toPicture(QRectF(64.0 / 256, 92.0 / 256, 32.0 / 256, 32.0 / 256));
    EXPECT_NEAR(mapped.x(), 320, 1e-9);
    EXPECT_NEAR(mapped.y(), 180, 1e-9);
    EXPECT_NEAR(mapped.width(), 160, 1e-9);
    EXPECT_NEAR(mapped.height(), 160, 1e-9);
    // Half in the black band: cut at the picture's top. Wholly in it: nothing.
    EXPECT_NEAR(box.toPicture(QRectF(0.5, 46.0 / 256, 0.1, 20.0 / 256)).top(), 0, 1e-9);
    EXPECT_TRUE(box.toPicture(QRectF(0.5, 0, 0.1, 40.0 / 256)).isEmpty());

    const Letterbox portrait = Letterbox::fit(QSize(300, 600), 128);
    EXPECT_EQ(portrait.scaled, QSize(64, 128));
    EXPECT_EQ(portrait.offset, QPoint(32, 0));
    EXPECT_TRUE(Letterbox::fit(QSize(), 128).toPicture(QRectF(0, 0, 1, 1)).isEmpty());
}

TEST(BlazeFaceDecoding, TilesAreWholeOverlapAndCoverThePicture)
{
    EXPECT_TRUE(tiles(QSize(300, 200), 307).empty());
    struct Case {
        QSize size;
        int side;
        int columns;
        int rows;
    };
    const Case cases[] = {{{960, 540}, 307, 4, 3}, {{1280, 720}, 400, 4, 3}, {{500, 2000}, 600, 1, 5}};
    for (const Case &c : cases) {
        const std::vector<QRect> laid = tiles(c.size, c.side);
        ASSERT_EQ(int(laid.size()), c.columns * c.rows) << c.size.width();
        const QRect picture(QPoint(0, 0), c.size);
        QRegion covered;
        for (const QRect &tile : laid) {
            EXPECT_TRUE(picture.contains(tile));
            EXPECT_EQ(tile.width(), std::min(c.side, c.size.width()));
            EXPECT_EQ(tile.height(), std::min(c.side, c.size.height()));
            covered += tile;
        }
        EXPECT_EQ(covered, QRegion(picture));
        // Neighbours along a row overlap by at least a quarter of a tile.
        if (c.columns > 1) {
            EXPECT_GE(laid[0].right() - laid[1].left() + 1, c.side / 4);
        }
    }
}

} // namespace
