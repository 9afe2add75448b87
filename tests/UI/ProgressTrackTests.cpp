/*
 * Checks the progress bar in two steps: first the geometry of the fill through fillRect, which
 * needs no widget, then the colours by grabbing a painted bar and reading single pixels.
 */
#include "UI/Components/ProgressTrack.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct FillCase {
    double fraction;
    double expectedWidth; // of a 200-px track
};

class ProgressTrackFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ProgressTrackFill, FillsTheClampedShareFromTheLeadingEdge)
{
    const QRectF track(0, 0, 200, 5);
    const QRectF leftToRight = ProgressTrack::fillRect(track, GetParam().fraction, Qt::LeftToRight);
    EXPECT_DOUBLE_EQ(leftToRight.width(), GetParam().expectedWidth);
    if (GetParam().expectedWidth > 0) {
        EXPECT_EQ(leftToRight.left(), 0);
        EXPECT_EQ(leftToRight.height(), 5);
        // Right to left, the fill grows from the other end: a quarter of 200 covers 150 to 200.
        EXPECT_DOUBLE_EQ(ProgressTrack::fillRect(track, GetParam().fraction, Qt::RightToLeft).right(), 200);
    }
}

// Finite fractions are clamped to 0 to 1, so 3 fills all 200 px and −0.5 none. NaN and both
// infinities give an empty bar, so positive infinity is not treated as full.
INSTANTIATE_TEST_SUITE_P(Fractions, ProgressTrackFill,
                         ::testing::Values(FillCase{0, 0}, FillCase{-0.5, 0}, FillCase{1, 200}, FillCase{3, 200},
                                           FillCase{0.25, 50}, FillCase{0.001, 0.2},
                                           FillCase{std::numeric_limits<double>::quiet_NaN(), 0},
                                           FillCase{std::numeric_limits<double>::infinity(), 0},
                                           FillCase{-std::numeric_limits<double>::infinity(), 0}));

TEST(ProgressTrack, PaintsTrackAndEmberFillAtItsFixedHeight)
{
    ProgressTrack bar(0.5, 8);
    bar.resize(100, 8);
    EXPECT_EQ(bar.height(), 8);
    const QImage plain = bar.grab().toImage();
    bar.setGradient(true);
    const QImage gradient = bar.grab().toImage();
    // Positions are taken relative to the grabbed image, which may be larger than 100 × 8 on a
    // scaled screen. At half progress, one quarter is filled and three quarters is empty.
    const QColor filled = plain.pixelColor(plain.width() / 4, plain.height() / 2);
    const QColor empty = plain.pixelColor(plain.width() * 3 / 4, plain.height() / 2);
    EXPECT_GT(filled.red(), 200);
    EXPECT_LT(filled.blue(), 100);
    EXPECT_NE(filled, empty);
    EXPECT_NE(gradient.pixelColor(4, 4), plain.pixelColor(4, 4)) << "the gradient starts lighter than plain ember";
}

} // namespace
