/*
 * Checks that UpdateGate folds many requests into one refresh, run later by the event loop. Each
 * gate is a child of a QObject owner, which deletes it. Tests wait for the expected refresh or for
 * the owner's end, then let one more queued call run to catch a refresh too many.
 */
#include "DesignSystem/Kit/UpdateGate.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using pv::UpdateGate;

/// Waits until a call queued now has run: the event loop has then taken every call queued before it.
bool laterTurnRan(QObject &context)
{
    bool ran = false;
    QMetaObject::invokeMethod(&context, [&ran] { ran = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&ran] { return ran; }, 5000);
}

TEST(UpdateGate, ABurstOfRequestsInOneTurnCostsOneRefreshInALaterTurn)
{
    QObject owner;
    int refreshes = 0;
    auto *gate = new UpdateGate([&] { ++refreshes; }, &owner);
    for (int i = 0; i < 1000; ++i)
        gate->request();
    // request() only schedules, so nothing has run before the loop gets control.
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(gate->isPending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshes > 0; }, 5000));
    ASSERT_TRUE(laterTurnRan(owner));
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(gate->isPending());
}

TEST(UpdateGate, ARequestDuringTheRefreshSchedulesAnother)
{
    QObject owner;
    int refreshes = 0;
    // Declared before the gate is made, because the callback needs the pointer to call request()
    // on it.
    UpdateGate *gate = nullptr;
    gate = new UpdateGate(
        [&] {
            if (++refreshes == 1)
                gate->request(); // the model changed again while the view caught up
        },
        &owner);
    gate->request();
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshes == 2; }, 5000));
    ASSERT_TRUE(laterTurnRan(owner));
    EXPECT_EQ(refreshes, 2);
    EXPECT_FALSE(gate->isPending());
}

TEST(UpdateGate, AGateGoneBeforeItsTurnNeverRefreshes)
{
    bool ran = false;
    auto owner = std::make_unique<QObject>();
    (new UpdateGate([&] { ran = true; }, owner.get()))->request();
    owner.reset();
    QObject witness;
    // This call is queued after the gate's request, so a refresh that survived its owner would
    // have run by now.
    ASSERT_TRUE(laterTurnRan(witness));
    EXPECT_FALSE(ran);
}

} // namespace
