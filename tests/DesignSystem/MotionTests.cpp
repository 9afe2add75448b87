/*
 * Checks the durations and curves behind each kind of motion, then how an animator applies them to
 * named values. The animator tests record every value handed to the callback and look at the
 * running animation right after the call, so none of them waits for one to finish. Instant mode
 * and the reduce motion setting are shared by the whole process, so the fixture puts both back
 * after each test.
 */
#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Motion.h"
#include "DesignSystem/SystemPrefs.h"

#include <QColor>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

using pv::Motion;

// Listed by hand: a motion added to the enum is covered only once it is added here.
const Motion allMotions[] = {Motion::snappy, Motion::settle, Motion::wash, Motion::count, Motion::reduced};

TEST(Motion, ReduceMotionResolvesEveryAnimationToTheShortEase)
{
    for (const Motion motion : allMotions) {
        EXPECT_EQ(pv::resolved(motion, true), Motion::reduced);
        EXPECT_EQ(pv::resolved(motion, false), motion);
    }
    const QEasingCurve reduced = pv::curve(Motion::reduced);
    EXPECT_EQ(pv::durationMs(Motion::reduced), 150);
    EXPECT_NEAR(reduced.valueForProgress(0.5), 0.5, 0.01) << "ease in and out is symmetric";
    // A straight line would pass the midpoint check as well; a value below 0.1 a tenth of the way
    // in shows the slow start.
    EXPECT_LT(reduced.valueForProgress(0.1), 0.1);
}

TEST(Motion, SpringsEndExactlyAtOneAfterASlightOvershoot)
{
    const std::tuple<Motion, double, double> springs[] = {
        {Motion::snappy, 1.0001, 1.01}, // damping 0.86: about half a percent
        {Motion::settle, 1.01, 1.05},   // damping 0.75: a few percent
    };
    for (const auto &[motion, minPeak, maxPeak] : springs) {
        const QEasingCurve spring = pv::curve(motion);
        // Compared exactly, not nearly, so that an animated value lands on its target with no
        // remainder.
        EXPECT_EQ(spring.valueForProgress(1.0), 1.0);
        EXPECT_EQ(spring.valueForProgress(0.0), 0.0);
        double peak = 0;
        // Samples 1001 points. The end alone gives a peak of 1, so a peak above the lower bound
        // proves the overshoot.
        for (int step = 0; step <= 1000; ++step)
            peak = std::max(peak, spring.valueForProgress(step / 1000.0));
        EXPECT_GT(peak, minPeak) << int(motion);
        EXPECT_LT(peak, maxPeak) << int(motion);
    }
}

class AnimatorTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The setting is removed before the refresh, which makes the preferences read it again.
        pv::Animator::setInstant(false);
        QSettings().remove(QStringLiteral("reduceMotion"));
        pv::SystemPrefs::instance().refresh();
    }

    void setReduceMotion(bool on)
    {
        QSettings().setValue(QStringLiteral("reduceMotion"), on);
        pv::SystemPrefs::instance().refresh();
        ASSERT_EQ(pv::SystemPrefs::instance().reduceMotion(), on);
    }

    // Declared before the animator, which holds its address, and therefore destroyed after it.
    QObject owner;
    pv::Animator animator{&owner};
    QList<QVariant> applied;
    pv::Animator::Apply record = [this](const QVariant &value) { applied.append(value); };
};

TEST_F(AnimatorTest, AnEqualTargetDoesNothing)
{
    animator.animate(QStringLiteral("alpha"), 0.0, Motion::snappy, record);
    ASSERT_EQ(applied, QList<QVariant>{0.0}) << "a first value applies at once";
    animator.animate(QStringLiteral("alpha"), 0.0, Motion::snappy, record);
    EXPECT_EQ(applied.size(), 1);
    EXPECT_EQ(animator.running(QStringLiteral("alpha")), nullptr);
}

TEST_F(AnimatorTest, ReduceMotionRunsTheShortEaseInOut)
{
    setReduceMotion(true);
    animator.animate(QStringLiteral("alpha"), 0.0, Motion::snappy, record);
    // The first call only set the starting value; this one has a distance to cover and so starts
    // an animation. It asks for the snappy motion and gets the reduced one.
    animator.animate(QStringLiteral("alpha"), 1.0, Motion::snappy, record);
    const QVariantAnimation *running = animator.running(QStringLiteral("alpha"));
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->duration(), 150);
    EXPECT_EQ(running->easingCurve(), pv::curve(Motion::reduced));
    EXPECT_EQ(running->endValue(), QVariant(1.0));

    setReduceMotion(false);
    // Goes back to 0 because the running animation already heads for 1, and an equal target would
    // do nothing.
    animator.animate(QStringLiteral("alpha"), 0.0, Motion::count, record);
    ASSERT_NE(animator.running(QStringLiteral("alpha")), nullptr);
    EXPECT_EQ(animator.running(QStringLiteral("alpha"))->duration(), 900) << "the setting applies at the next change";
}

TEST_F(AnimatorTest, InstantModeAppliesTheEndValueAtOnce)
{
    pv::Animator::setInstant(true);
    animator.animate(QStringLiteral("tint"), QColor(Qt::white), Motion::snappy, record);
    // The call that tests the mode: a first value applies at once anyway, while a second,
    // different one would normally start an animation.
    animator.animate(QStringLiteral("tint"), QColor(Qt::red), Motion::snappy, record);
    EXPECT_EQ(animator.running(QStringLiteral("tint")), nullptr);
    ASSERT_EQ(applied.size(), 2);
    EXPECT_EQ(applied.last().value<QColor>(), QColor(Qt::red));
}

} // namespace
