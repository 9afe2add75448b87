#include "DesignSystem/Kit/TurnQueue.h"

#include "Support/CpuWork.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(TurnQueueTest, RunsOldestFirstAFewPerTurnWithTheEventLoopInBetween)
{
    // Each piece posts a call, which runs only once the event loop has control again: the pieces that see
    // the same count of such calls ran in the same turn.
    QObject context;
    pv::TurnQueue turns(10s, 4);
    int loopPasses = 0;
    std::vector<std::pair<int, int>> runs; // piece, loop passes seen
    for (int piece = 0; piece < 10; ++piece)
        turns.post(&context, [&, piece] {
            runs.emplace_back(piece, loopPasses);
            QMetaObject::invokeMethod(&context, [&] { ++loopPasses; }, Qt::QueuedConnection);
        });
    EXPECT_TRUE(runs.empty()) << "nothing runs in the pass that posts";
    EXPECT_EQ(turns.pending(), 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return turns.pending() == 0; }, 5000));

    ASSERT_EQ(runs.size(), 10u);
    std::map<int, int> perTurn;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].first, int(i));
        ++perTurn[runs[i].second];
    }
    // The budget is far off: the count alone splits the ten into turns of 4, 4 and 2.
    std::vector<int> sizes;
    for (const auto &[passes, count] : perTurn)
        sizes.push_back(count);
    EXPECT_EQ(sizes, (std::vector<int>{4, 4, 2}));
}

// A piece that queues another (a refresh that asks for one more) must not keep the turn going: the event
// loop gets control back before the new piece runs, however much of the budget is left.
TEST(TurnQueueTest, APieceQueuedByARunningOneWaitsForALaterTurn)
{
    QObject context;
    pv::TurnQueue turns(10s, 100);
    int loopPasses = 0;
    std::vector<int> passesSeen;
    std::function<void()> piece = [&] {
        passesSeen.push_back(loopPasses);
        QMetaObject::invokeMethod(&context, [&] { ++loopPasses; }, Qt::QueuedConnection);
        if (passesSeen.size() < 3)
            turns.post(&context, piece);
    };
    turns.post(&context, piece);
    ASSERT_TRUE(QTest::qWaitFor([&] { return passesSeen.size() == 3 && turns.pending() == 0; }, 5000));
    EXPECT_LT(passesSeen[0], passesSeen[1]);
    EXPECT_LT(passesSeen[1], passesSeen[2]);
}

using CpuWork::busyFor;

// A pass of the event loop hands out the posted events, then every due timer. A turn that falls in a pass
// that has already worked a frame (a repaint of the whole window) waits for the next pass; only once, so a
// run of busy passes cannot put it off for ever.
TEST(TurnQueueTest, ATurnInAPassThatAlreadyWorkedAFrameWaitsForTheNextPassOnce)
{
    QObject context;
    pv::TurnQueue turns(10s, 4);
    int ran = 0;
    turns.post(&context, [&] { ++ran; });
    QMetaObject::invokeMethod(&context, [] { busyFor(12ms); }, Qt::QueuedConnection);
    QThread::msleep(5); // the turn is due in the pass that handles the busy call
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 0) << "the turn ran in the pass that had already worked 12 ms";

    QMetaObject::invokeMethod(&context, [] { busyFor(12ms); }, Qt::QueuedConnection);
    QThread::msleep(5);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1) << "the turn was put off a second time";

    // A quiet pass runs a turn straight away.
    turns.post(&context, [&] { ++ran; });
    QThread::msleep(5);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 2);
}

TEST(TurnQueueTest, SkipsPiecesWhoseContextHasGone)
{
    pv::TurnQueue turns(10s, 2);
    auto kept = std::make_unique<QObject>();
    auto gone = std::make_unique<QObject>();
    std::vector<int> ran;
    turns.post(gone.get(), [&] { ran.push_back(0); });
    turns.post(kept.get(), [&] { ran.push_back(1); });
    turns.post(gone.get(), [&] { ran.push_back(2); });
    turns.post(kept.get(), [&] { ran.push_back(3); });
    gone.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return turns.pending() == 0; }, 5000));
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

} // namespace
