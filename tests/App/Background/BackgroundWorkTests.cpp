/*
 * Exercises look-ups that run on pool threads and hand their results back to the GUI thread. Work
 * goes to a lane or to a serial queue over a pool; its closure gets a cancel token, and the value
 * or exception comes back through the event loop. That is why tests either wait with qWaitFor or
 * drain the lane and then process events. The lanes are shared by the whole process, so a test
 * must release whatever it blocks in one. Semaphores fix the order of events where a race would
 * otherwise decide the outcome.
 */
#include "App/Background/BackgroundWork.h"

#include "Support/LaneHold.h"

#include <QProcess>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

TEST(BackgroundWork, TheLanesTogetherNeverTakeMoreThreadsThanTheMachineHasCores)
{
    for (const int cores : {1, 2, 3, 4, 5, 6, 8, 12, 16, 64}) {
        SCOPED_TRACE(cores);
        const BackgroundWork::LaneSizes sizes = BackgroundWork::laneSizes(cores);
        int total = 0;
        for (const BackgroundWork::Lane lane : BackgroundWork::kLanes) {
            EXPECT_GE(sizes.of(lane), 1);
            total += sizes.of(lane);
        }
        EXPECT_EQ(total, sizes.total());
        // A lane can't have less than one thread, so with fewer cores than lanes the bound is the
        // number of lanes instead of the number of cores.
        EXPECT_LE(sizes.total(), std::max(cores, BackgroundWork::kLaneCount));
        if (cores >= 10) { // room for what each kind can use
            // These four sizes add up to 7, so with 12 cores the bound above leaves the light lane
            // at most 5 threads.
            EXPECT_EQ(sizes.heavy, 2);
            EXPECT_EQ(sizes.language, 2);
            EXPECT_EQ(sizes.lengthy, 2);
            EXPECT_EQ(sizes.io, 1);
            EXPECT_GE(sizes.light, 2);
        }
    }
    // The live pools have to follow the same rule, applied to this machine's own thread count.
    const BackgroundWork::LaneSizes here = BackgroundWork::laneSizes(QThread::idealThreadCount());
    for (const BackgroundWork::Lane lane : BackgroundWork::kLanes)
        EXPECT_EQ(BackgroundWork::lane(lane).maxThreadCount(), here.of(lane));
}

TEST(BackgroundWork, WorkInOneLaneNeverWaitsBehindAnotherLane)
{
    using Lane = BackgroundWork::Lane;
    for (const Lane busy : BackgroundWork::kLanes) {
        SCOPED_TRACE(int(busy));
        // Lives until the end of this pass, so the other lanes are all tried while this one is
        // held.
        const LaneHold hold(BackgroundWork::lane(busy));
        for (const Lane other : BackgroundWork::kLanes) {
            if (other == busy)
                continue;
            BackgroundWork work(other);
            std::optional<int> applied;
            work.run<int>([](const CancelToken &) { return 7; }, [&](int value) { applied = value; });
            ASSERT_TRUE(QTest::qWaitFor([&] { return applied.has_value(); }, 5000));
            EXPECT_EQ(*applied, 7);
        }
    }
}

TEST(BackgroundWork, WorkInAQueueRunsAfterWhatWasPostedBefore)
{
    // With three threads the pool alone could run all three tasks at once, so the order 1, 2, 3
    // can come only from the queue.
    QThreadPool lane;
    lane.setMaxThreadCount(3);
    WorkQueue serial(lane);
    BackgroundWork work(serial);
    QList<int> order; // written by one task at a time, read once all are done
    QSemaphore release;
    // Blocks the head of the queue until the other two tasks are posted; otherwise it might be
    // done before they arrive and the order would prove nothing.
    serial.post([&] {
        release.acquire();
        order << 1;
    });
    std::optional<int> applied;
    work.run<int>(
        [&](const CancelToken &) {
            order << 2;
            // The size is 2 only if the first task has already appended and the third has not, so
            // the applied value also shows when this task ran.
            return int(order.size());
        },
        [&](int value) { applied = value; });
    serial.post([&] { order << 3; });
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return applied.has_value(); }, 5000));
    // The value can be applied before the third task has run, so the pool is drained before this
    // thread reads the list.
    lane.waitForDone();
    EXPECT_EQ(order, (QList<int>{1, 2, 3}));
    EXPECT_EQ(*applied, 2);
}

TEST(BackgroundWork, OnlyTheNewestRequestIsAppliedAndOnTheGuiThread)
{
    BackgroundWork work(BackgroundWork::Lane::light);
    QSemaphore releaseFirst;
    QList<int> applied;
    QThread *applyingThread = nullptr;

    work.run<int>(
        [&](const CancelToken &) {
            releaseFirst.acquire();
            return 1;
        },
        [&](int value) { applied << value; });
    const quint64 second = work.run<int>([](const CancelToken &) { return 2; },
                                         [&](int value) {
                                             applied << value;
                                             applyingThread = QThread::currentThread();
                                         });
    // The second result has to be in before the first closure is let go. The older request then
    // finishes last, and its 1 would be appended after the 2 if it weren't dropped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !applied.isEmpty(); }));
    releaseFirst.release();
    BackgroundWork::lane(BackgroundWork::Lane::light).waitForDone();
    // An idle pool doesn't mean that results have been delivered: one posted to this thread stays
    // in the event queue until it is processed. Without this step the check would pass even with a
    // stale value about to be applied.
    QCoreApplication::processEvents();

    EXPECT_EQ(applied, QList<int>{2});
    EXPECT_EQ(applyingThread, QThread::currentThread());
    EXPECT_TRUE(work.isCurrent(second));
}

TEST(BackgroundWork, InvalidateFiresTheTokenAndDropsTheResult)
{
    BackgroundWork work(BackgroundWork::Lane::light);
    bool sawCancel = false;
    bool applied = false;
    QSemaphore started;
    work.run<int>(
        [&](const CancelToken &token) {
            started.release();
            while (!token.isCancelled())
                QThread::msleep(1);
            sawCancel = true;
            return 0;
        },
        [&](int) { applied = true; });
    // Waits until the closure is running, so that the token fires in the middle of the work and
    // not before it has begun.
    started.acquire();
    work.invalidate();
    BackgroundWork::lane(BackgroundWork::Lane::light).waitForDone();
    QCoreApplication::processEvents();

    EXPECT_TRUE(sawCancel);
    EXPECT_FALSE(applied);
}

TEST(BackgroundWork, FailuresReachTheirHandlerAndCancellationReachesNothing)
{
    BackgroundWork work(BackgroundWork::Lane::light);
    QString message;
    work.run<int>([](const CancelToken &) -> int { throw std::runtime_error("unreadable"); },
                  [](int) { FAIL() << "a failed look-up applied a value"; },
                  [&](std::exception_ptr error) {
                      // The type and message behind an exception_ptr are reached by rethrowing it.
                      // Anything but a runtime_error would leave this handler uncaught.
                      try {
                          std::rethrow_exception(error);
                      } catch (const std::runtime_error &e) {
                          message = e.what();
                      }
                  });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !message.isEmpty(); }));
    EXPECT_EQ(message, "unreadable");

    bool reached = false;
    // Cancellation counts as neither a value nor a failure, so both handlers set the same flag and
    // neither may run.
    work.run<int>([](const CancelToken &) -> int { throw Cancelled(); }, [&](int) { reached = true; },
                  [&](std::exception_ptr) { reached = true; });
    BackgroundWork::lane(BackgroundWork::Lane::light).waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(reached);
}

TEST(BackgroundWork, WorkWithoutAValueSaysWhenItIsDoneOnTheGuiThread)
{
    BackgroundWork work(BackgroundWork::Lane::io);
    // Atomic because a pool thread writes it while the test thread waits; doneOn is expected to be
    // written on the test thread itself.
    std::atomic<QThread *> ranOn{nullptr};
    QThread *doneOn = nullptr;
    work.run([&](const CancelToken &) { ranOn = QThread::currentThread(); },
             [&] { doneOn = QThread::currentThread(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return doneOn != nullptr; }, 5000));
    EXPECT_EQ(doneOn, QThread::currentThread());
    EXPECT_NE(ranOn.load(), nullptr);
    EXPECT_NE(ranOn.load(), QThread::currentThread());
}

TEST(BackgroundWork, AResultArrivingAfterItsOwnerIsGoneIsDropped)
{
    auto *work = new BackgroundWork(BackgroundWork::Lane::light);
    bool applied = false;
    QSemaphore release;
    work->run<int>(
        [&](const CancelToken &) {
            release.acquire();
            return 1;
        },
        [&](int) { applied = true; });
    // Deleted while the closure is still blocked, so the result comes back to no owner. The
    // destructor must not wait for running work: the semaphore is released only afterwards, and
    // the test would hang.
    delete work;
    release.release();
    BackgroundWork::lane(BackgroundWork::Lane::light).waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(applied);
}

TEST(BackgroundWork, ALookUpStillRunningWhenTheProgramEndsFinishesBeforeTheApplicationGoes)
{
    // Libraries tear themselves down at exit; a look-up still inside one then would crash the program.
    QProcess program;
    // The macro has to expand to a string literal naming a separate program. A crash during exit
    // can only be observed from another process, through its exit status.
    program.start(QStringLiteral(PV_POOL_AT_EXIT), {});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput().trimmed(), QByteArray("alive"));
}

} // namespace
