#include "DesignSystem/Kit/UpdateGate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using pv::UpdateGate;

bool settled()
{
    return QTest::qWaitFor([] { return UpdateGate::pendingCount() == 0; }, 5000);
}

/// Keeps the GUI thread busy for `ms` milliseconds, as a heavy refresh does.
void busyFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
    }
}

TEST(UpdateGate, ABurstOfRequestsCostsOneRefreshInALaterTurn)
{
    QObject owner;
    int refreshes = 0;
    auto *gate = new UpdateGate([&] { ++refreshes; }, &owner);
    for (int i = 0; i < 1000; ++i)
        gate->request();
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(gate->isPending());
    EXPECT_EQ(UpdateGate::pendingCount(), 1);
    ASSERT_TRUE(settled());
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(gate->isPending());
}

TEST(UpdateGate, AGateGoneBeforeItsTurnNeitherRunsNorStaysCounted)
{
    bool ran = false;
    auto owner = std::make_unique<QObject>();
    (new UpdateGate([&] { ran = true; }, owner.get()))->request();
    EXPECT_EQ(UpdateGate::pendingCount(), 1);
    owner.reset();
    EXPECT_EQ(UpdateGate::pendingCount(), 0);
    QTest::qWait(20);
    EXPECT_FALSE(ran);
}

// The window must be able to paint between refreshes: what is posted meanwhile (a paint, a queued call) runs
// before the next refresh when the turn's time is spent, or when a refresh asked for the next one.
TEST(UpdateGate, RefreshesTakeTurnsWithWhatTheEventLoopHasPosted)
{
    QObject owner;
    QStringList order;
    auto post = [&](const QString &what) {
        QMetaObject::invokeMethod(&owner, [&order, what] { order << what; }, Qt::QueuedConnection);
    };
    // Two heavy refreshes due at once: the second waits for what the first posted.
    auto *second = new UpdateGate([&] { order << QStringLiteral("second"); }, &owner);
    auto *first = new UpdateGate(
        [&] {
            order << QStringLiteral("first");
            post(QStringLiteral("paint after first"));
            busyFor(6);
        },
        &owner);
    first->request();
    second->request();
    ASSERT_TRUE(settled());
    EXPECT_EQ(order.join(QStringLiteral(", ")).toStdString(), "first, paint after first, second");

    // A refresh that asks for another, however light: the other comes in a later turn.
    order.clear();
    auto *later = new UpdateGate([&] { order << QStringLiteral("later"); }, &owner);
    auto *asking = new UpdateGate(
        [&] {
            order << QStringLiteral("asking");
            post(QStringLiteral("paint after asking"));
            later->request();
        },
        &owner);
    asking->request();
    ASSERT_TRUE(settled());
    EXPECT_EQ(order.join(QStringLiteral(", ")).toStdString(), "asking, paint after asking, later");
}

} // namespace
