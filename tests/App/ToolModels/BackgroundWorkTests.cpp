/*
 * Checks that background look-ups deliver a value to the GUI thread when they are still wanted,
 * and that replaced, invalidated, cancelled or orphaned ones deliver nothing. Semaphores fix the
 * order in which the work runs. To prove that nothing arrives, the tests first wait for the pool
 * to drain and then process events, since a late result would otherwise still be queued when the
 * check runs.
 */
#include "App/ToolModels/BackgroundWork.h"

#include <QProcess>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(BackgroundWork, OnlyTheNewestRequestIsAppliedAndOnTheGuiThread)
{
    BackgroundWork work;
    QSemaphore releaseFirst;
    QList<int> applied;
    QThread *applyingThread = nullptr;

    work.run<int>(
        [&](const CancelToken &) {
            // Holds the older request back until the newer one has been applied, so its result
            // arrives last. The pool needs a second thread for this, as this one stays occupied.
            releaseFirst.acquire();
            return 1;
        },
        [&](int value) { applied << value; });
    const quint64 second = work.run<int>([](const CancelToken &) { return 2; },
                                         [&](int value) {
                                             applied << value;
                                             applyingThread = QThread::currentThread();
                                         });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !applied.isEmpty(); }));
    releaseFirst.release();
    BackgroundWork::pool().waitForDone();
    QCoreApplication::processEvents();

    EXPECT_EQ(applied, QList<int>{2});
    EXPECT_EQ(applyingThread, QThread::currentThread());
    EXPECT_TRUE(work.isCurrent(second));
}

TEST(BackgroundWork, InvalidateFiresTheTokenAndDropsTheResult)
{
    BackgroundWork work;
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
    // Makes sure the work is running before it is invalidated; otherwise it might be dropped
    // unstarted and never see the token.
    started.acquire();
    work.invalidate();
    BackgroundWork::pool().waitForDone();
    QCoreApplication::processEvents();

    EXPECT_TRUE(sawCancel);
    EXPECT_FALSE(applied);
}

TEST(BackgroundWork, FailuresReachTheirHandlerAndCancellationReachesNothing)
{
    BackgroundWork work;
    QString message;
    // The return type is spelled out because a lambda that only throws would be deduced as void.
    work.run<int>([](const CancelToken &) -> int { throw std::runtime_error("unreadable"); },
                  [](int) { FAIL() << "a failed look-up applied a value"; },
                  [&](std::exception_ptr error) {
                      try {
                          std::rethrow_exception(error);
                      } catch (const std::runtime_error &e) {
                          message = e.what();
                      }
                  });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !message.isEmpty(); }));
    EXPECT_EQ(message, "unreadable");

    bool reached = false;
    // Cancellation is neither a value nor a failure, so both handlers must stay silent.
    work.run<int>([](const CancelToken &) -> int { throw Cancelled(); }, [&](int) { reached = true; },
                  [&](std::exception_ptr) { reached = true; });
    BackgroundWork::pool().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(reached);
}

TEST(BackgroundWork, AResultArrivingAfterItsOwnerIsGoneIsDropped)
{
    auto *work = new BackgroundWork;
    bool applied = false;
    QSemaphore release;
    work->run<int>(
        [&](const CancelToken &) {
            release.acquire();
            return 1;
        },
        [&](int) { applied = true; });
    // The work is still blocked here, so its result comes after the owner has gone.
    delete work;
    release.release();
    BackgroundWork::pool().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(applied);
}

TEST(BackgroundWork, ALookUpStillRunningWhenTheProgramEndsFinishesBeforeTheApplicationGoes)
{
    // Libraries tear themselves down at exit; a look-up still inside one then would crash the program.
    QProcess program;
    // A separate program is needed because its exit can only be observed from outside.
    program.start(QStringLiteral(PV_POOL_AT_EXIT), {});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput().trimmed(), QByteArray("alive"));
}

} // namespace
