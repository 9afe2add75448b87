/*
 * Paints small grey masks, hands them to ForegroundInstances and checks how it splits them into
 * subjects. Subjects are numbered from 1 with the largest first, and 0 stands for the background.
 * The table of cases drives one parameterised test that compares count, areas and bounds, so a new
 * rule usually needs only a new row. Two further tests look at the label of single pixels and at a
 * mask given in colour.
 */
#include "Platform/Vision/ForegroundInstances.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A 200 × 100 mask (20,000 pixels, so 1 % is 200) drawn by `paint` on black.
QImage mask(const std::function<void(QPainter &)> &paint)
{
    QImage image(200, 100, QImage::Format_Grayscale8);
    // A new QImage holds uninitialised pixels, so without this fill the areas around the painted
    // boxes would be random.
    image.fill(0);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    paint(painter);
    // Painting must be finished before the image is handed on, since a QImage should not be copied
    // while a painter is active on it.
    painter.end();
    return image;
}

// Later boxes overwrite earlier ones where they meet, so the order of calls matters when one box
// lies inside another.
void box(QPainter &painter, int x, int y, int width, int height, int level)
{
    painter.fillRect(x, y, width, height, QColor(level, level, level));
}

struct SubjectCase {
    const char *name;
    std::function<void(QPainter &)> paint;
    QList<qint64> areas; ///< expected area of each subject, largest first
    // In the same order as `areas` and of the same length, because the test reads both lists with
    // one index.
    QList<QRect> bounds;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failures instead of the struct's raw bytes.
void PrintTo(const SubjectCase &c, std::ostream *os)
{
    *os << c.name;
}

class ForegroundInstancesCases : public ::testing::TestWithParam<SubjectCase> {};

TEST_P(ForegroundInstancesCases, FindsTheSubjectsLargestFirst)
{
    const SubjectCase &c = GetParam();
    const ForegroundInstances instances(mask(c.paint));
    // This has to be an assertion that stops the test: the loop below uses the count to index the
    // expected lists and would run past their end.
    ASSERT_EQ(instances.count(), c.areas.size());
    EXPECT_EQ(instances.indices().size(), c.areas.size());
    for (int index = 1; index <= instances.count(); ++index) {
        EXPECT_EQ(instances.area(index), c.areas[index - 1]) << "subject " << index;
        EXPECT_EQ(instances.bounds(index), c.bounds[index - 1]) << "subject " << index;
    }
    // Numbers outside 1 to count are answered with nothing: one past the last has no area, and the
    // background's 0 has no bounds.
    EXPECT_EQ(instances.area(instances.count() + 1), 0);
    EXPECT_TRUE(instances.bounds(0).isEmpty());
}

// The closing lambda turns each case's name into part of the test's name, so names must be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Masks, ForegroundInstancesCases,
    ::testing::Values(
        SubjectCase{"Nothing", [](QPainter &) {}, {}, {}},
        SubjectCase{"FaintEverywhere", [](QPainter &p) { box(p, 0, 0, 200, 100, 127); }, {}, {}},
        SubjectCase{"TwoSeparateBoxesLargerFirst",
                    [](QPainter &p) {
                        box(p, 10, 10, 20, 20, 255);   // 400 pixels, met first by the scan
                        box(p, 100, 20, 30, 30, 200);  // 900 pixels
                    },
                    {900, 400},
                    {QRect(100, 20, 30, 30), QRect(10, 10, 20, 20)}},
        SubjectCase{"ExactlyOnePercentCounts", [](QPainter &p) { box(p, 50, 50, 20, 10, 255); }, {200},
                    {QRect(50, 50, 20, 10)}},
        SubjectCase{"JustUnderOnePercentIsASpeck", [](QPainter &p) { box(p, 50, 50, 199, 1, 255); }, {}, {}},
        SubjectCase{"SpeckBesideASubjectIsDropped",
                    [](QPainter &p) {
                        box(p, 10, 10, 20, 20, 255);
                        // 25 pixels, well short of the 200 that make a subject.
                        box(p, 150, 80, 5, 5, 255);
                    },
                    {400},
                    {QRect(10, 10, 20, 20)}},
        SubjectCase{"DiagonalNeighboursJoin",
                    [](QPainter &p) {
                        // Each square has 225 pixels and would count alone, so a missing diagonal
                        // join shows up as two subjects instead of one of 450.
                        box(p, 10, 10, 15, 15, 255);
                        box(p, 25, 25, 15, 15, 255); // touches the first only at a corner
                    },
                    {450},
                    {QRect(10, 10, 30, 30)}},
        SubjectCase{"SoftEdgeBelongsToItsSubject",
                    [](QPainter &p) {
                        box(p, 20, 20, 40, 40, 40);  // the soft halo around the core
                        // Painted over the halo, so the subject's area is the whole 40 × 40 = 1600
                        // pixels, of which the core is 400.
                        box(p, 30, 30, 20, 20, 255); // the core
                        box(p, 100, 20, 40, 40, 7);  // too faint to belong to anything
                    },
                    {1600},
                    {QRect(20, 20, 40, 40)}},
        SubjectCase{"SoftBridgeIsSharedButCoresStaySeparate",
                    [](QPainter &p) {
                        box(p, 10, 40, 20, 20, 255);
                        // The bridge's 40 × 10 = 400 pixels are split evenly: each core gets the
                        // nearer 20 columns, so 400 + 200 = 600, and the bounds meet at x 50.
                        box(p, 30, 45, 40, 10, 40); // a faint bridge between the two cores
                        box(p, 70, 40, 20, 20, 255);
                    },
                    {600, 600},
                    {QRect(10, 40, 40, 20), QRect(50, 40, 40, 20)}},
        SubjectCase{"EqualAreasKeepScanOrder",
                    [](QPainter &p) {
                        // Further right but higher up: the scan goes row by row, so the box at y
                        // 10 is met before the one at y 60.
                        box(p, 120, 10, 20, 20, 255);
                        box(p, 10, 60, 20, 20, 255);
                    },
                    {400, 400},
                    {QRect(120, 10, 20, 20), QRect(10, 60, 20, 20)}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ForegroundInstancesTest, LabelsEveryPixelOfItsSubjectAndNothingElse)
{
    const ForegroundInstances instances(mask([](QPainter &p) {
        box(p, 10, 10, 20, 20, 255);
        box(p, 100, 20, 30, 30, 255);
    }));
    ASSERT_EQ(instances.count(), 2);
    EXPECT_EQ(instances.size(), QSize(200, 100));
    // The 900-pixel box is subject 1 although the 400-pixel one starts higher up; labels follow
    // the order by size.
    EXPECT_EQ(instances.subjectAt(115, 35), 1);
    EXPECT_EQ(instances.subjectAt(20, 20), 2);
    EXPECT_EQ(instances.subjectAt(60, 60), 0);
    // Points beside the mask count as background; x 200 is the first column past the last one,
    // 199.
    EXPECT_EQ(instances.subjectAt(-1, 20), 0);
    EXPECT_EQ(instances.subjectAt(200, 20), 0);
}

TEST(ForegroundInstancesTest, ColourMasksAreReadAsGrey)
{
    QImage colour(100, 100, QImage::Format_RGB32);
    colour.fill(Qt::black);
    // The temporary painter ends with this statement, so the image is complete when it is read
    // below.
    QPainter(&colour).fillRect(10, 10, 30, 30, Qt::white);
    const ForegroundInstances instances(colour);
    ASSERT_EQ(instances.count(), 1);
    EXPECT_EQ(instances.area(1), 900);
}

} // namespace
