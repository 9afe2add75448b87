/*
 * Checks how a filmstrip decides which frames to load, and that the widget follows that decision.
 * The plan tests work on plain numbers: size and duration give a frame count, sample times, a
 * request size and keys, or no plan at all. The widget tests load real clips on the fixture's pool
 * and watch loadFinished and loadsStarted, since a resize or a new source should start a load only
 * when the load key changes.
 */
#include "UI/Components/Filmstrip.h"
#include "UI/Components/FilmstripPlan.h"

#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct PlanCase {
    const char *name;
    QSizeF size;
    double duration;
    // Passed in as a plain flag, so the path used by the test need not be on disk.
    bool exists;
    int count; ///< 0: no plan
    QSize request;
};

class FilmstripPlans : public ::testing::TestWithParam<PlanCase> {};

TEST_P(FilmstripPlans, CountsFramesAndTheirSize)
{
    const PlanCase &c = GetParam();
    const std::optional<FilmstripPlan> plan = FilmstripPlan::make(QStringLiteral("/v.mp4"), c.duration, c.size, c.exists);
    if (c.count == 0) {
        EXPECT_FALSE(plan.has_value());
        return;
    }
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->count, c.count);
    ASSERT_EQ(plan->times.size(), c.count);
    // Each frame is taken from the middle of its slice, so neither the very start nor the very end
    // of the clip is requested.
    for (int i = 0; i < c.count; ++i)
        EXPECT_NEAR(plan->times.at(i), (i + 0.5) * c.duration / c.count, 1e-9);
    EXPECT_EQ(plan->requestPixels, c.request);
}

// The expected counts agree with the width divided by half the request width, rounded up and held
// at 24: 600 / 48 = 12.5 gives 13, 640 / 48 = 13.3 gives 14, and 600 / 24 = 25 gives 24. Sizes of
// two points, a zero or NaN duration and a missing file give no plan.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FilmstripPlans,
    ::testing::Values(PlanCase{"wide60s", {600, 40}, 60, true, 13, {96, 80}},
                      PlanCase{"veryWide", {2000, 40}, 60, true, 24, {96, 80}},
                      PlanCase{"flat", {600, 10}, 60, true, 24, {48, 20}},
                      PlanCase{"narrow", {20, 40}, 60, true, 1, {96, 80}},
                      PlanCase{"widened", {640, 40}, 60, true, 14, {96, 80}},
                      PlanCase{"twoPointsWide", {2, 40}, 60, true, 0, {}},
                      PlanCase{"twoPointsHigh", {600, 2}, 60, true, 0, {}},
                      PlanCase{"noDuration", {600, 40}, 0, true, 0, {}},
                      PlanCase{"nanDuration", {600, 40}, std::nan(""), true, 0, {}},
                      PlanCase{"missingFile", {600, 40}, 60, false, 0, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Thirteen slices of 60 seconds last about 4.615 seconds each, so the middles start at 2.31, step
// to 6.92 and end at 57.69.
TEST(FilmstripPlan, TheMiddlesOfThirteenSlicesOfAMinute)
{
    const auto plan = FilmstripPlan::make(QStringLiteral("/v.mp4"), 60, {600, 40}, true);
    ASSERT_TRUE(plan);
    EXPECT_NEAR(plan->times.first(), 2.31, 0.005);
    EXPECT_NEAR(plan->times.at(1), 6.92, 0.005);
    EXPECT_NEAR(plan->times.last(), 57.69, 0.005);
}

// Widths are cut to whole points, so 600.4 and 600.9 share their keys. The task key holds width
// and height, the load key width alone, so a change of height makes a new task without a new load.
TEST(FilmstripPlan, KeysUseWholePoints)
{
    const QString path = QStringLiteral("/clips/a.mp4");
    EXPECT_EQ(FilmstripPlan::taskKey(path, {612.7, 40}), path + QStringLiteral("@612x40"));
    const auto a = FilmstripPlan::make(path, 60, {600.4, 40}, true);
    const auto b = FilmstripPlan::make(path, 60, {600.9, 40}, true);
    EXPECT_EQ(a->loadKey, path + QStringLiteral("@600"));
    EXPECT_EQ(a->loadKey, b->loadKey);
    EXPECT_EQ(FilmstripPlan::taskKey(path, {600.4, 40}), FilmstripPlan::taskKey(path, {600.9, 40}));
    EXPECT_EQ(FilmstripPlan::make(path, 60, {600, 60}, true)->loadKey, a->loadKey) << "height is not in the load key";
}

class FilmstripView : public TestSandbox {
protected:
    // Lives in the fixture, so it outlasts the strips that tests create as locals.
    QThreadPool pool;

    /// Waits for the strip's next load to come back.
    static bool nextLoad(Filmstrip &strip, QSignalSpy &spy)
    {
        // The spy keeps earlier signals, so the wait is for one more than it holds now. Frames
        // must also be present, which after a failed load means the old ones were kept.
        const qsizetype before = spy.size();
        return QTest::qWaitFor([&] { return spy.size() > before; }, 10'000) && !strip.frames().isEmpty();
    }
};

TEST_F(FilmstripView, LoadsOnlyWhenTheWholeWidthChangesAndKeepsFramesOnFailure)
{
    const QUrl clip = QUrl::fromLocalFile(MediaFixtures::h264Silent());
    Filmstrip strip(pool, clip, 2.0);
    QSignalSpy finished(&strip, &Filmstrip::loadFinished);
    strip.resize(600, 40);
    strip.show();
    ASSERT_TRUE(nextLoad(strip, finished));
    EXPECT_EQ(strip.frames().size(), 13);
    for (const QImage &frame : strip.frames())
        EXPECT_TRUE(frame.width() <= 96 && frame.height() <= 80) << frame.width() << "x" << frame.height();
    EXPECT_EQ(strip.loadsStarted(), 1);

    // A QImage cache key identifies its pixel data. An equal key later shows that the same image
    // stayed in place, not that an equal one was loaded again.
    const qint64 firstFrame = strip.frames().first().cacheKey();
    strip.resize(600, 60); // a new task whose load key is already shown
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip.height() == 60; }, 10'000));
    EXPECT_EQ(strip.loadsStarted(), 1);
    EXPECT_EQ(strip.frames().first().cacheKey(), firstFrame);

    strip.resize(640, 40);
    ASSERT_TRUE(nextLoad(strip, finished));
    EXPECT_EQ(strip.loadsStarted(), 2);
    EXPECT_EQ(strip.frames().size(), 14);

    const qint64 shown = strip.frames().first().cacheKey();
    // The signal still arrives for a file that yields no frames, and the attempt counts as a load.
    strip.setSource(QUrl::fromLocalFile(MediaFixtures::notMedia(root())), 2.0);
    ASSERT_TRUE(nextLoad(strip, finished));
    EXPECT_EQ(strip.loadsStarted(), 3);
    EXPECT_EQ(strip.frames().first().cacheKey(), shown) << "a file with no frames keeps the old ones";
}

TEST_F(FilmstripView, PortraitFramesAreUprightAndNothingLoadsWithoutADuration)
{
    // With a duration of 0 there is no plan, so showing the strip starts nothing until setSource
    // supplies 2 seconds.
    Filmstrip strip(pool, QUrl::fromLocalFile(MediaFixtures::rotated90()), 0);
    QSignalSpy finished(&strip, &Filmstrip::loadFinished);
    strip.resize(300, 40);
    strip.show();
    EXPECT_EQ(strip.loadsStarted(), 0);
    strip.setSource(QUrl::fromLocalFile(MediaFixtures::rotated90()), 2.0);
    ASSERT_TRUE(nextLoad(strip, finished));
    for (const QImage &frame : strip.frames())
        EXPECT_GT(frame.height(), frame.width());
}

} // namespace
