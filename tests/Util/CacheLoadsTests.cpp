/*
 * Checks keyed loads that run their work on a thread pool and deliver an optional value through a
 * QFuture. The tests hand over work and a store callback under a string key, then keep the GUI
 * event loop turning until the future is finished, since storing takes place on that thread. Work
 * reports through atomics because it runs on pool threads, while the store callbacks write plain
 * variables. Order of storing and finishing, failures, cancelling from both sides, destruction and
 * the sharing of one load by equal keys are covered.
 */
#include "Util/CacheLoads.h"

#include "Support/LoggedWarnings.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

/// Work that waits for its token (far longer than any test would) and reports what it saw.
struct BlockingWork {
    // Written on a pool thread and polled by the test thread, hence atomic. Waiting for `started`
    // before cancelling shows that the load is running and not just queued.
    std::atomic<bool> started{false};
    std::atomic<bool> sawCancel{false};
    std::atomic<bool> finished{false};

    // The closure captures `this`, so the object has to live until the work has returned. Closures
    // from several calls write the same flags.
    CacheLoads::Work<int> make()
    {
        return [this](const CancelToken &cancel) -> std::optional<int> {
            started = true;
            // True when the token fired, false when the minute ran out first.
            sawCancel = cancel.waitFor(60s);
            // Set ahead of the throw below, so that it also turns true for a cancelled run.
            finished = true;
            cancel.throwIfCancelled();
            return 1;
        };
    }
};

// qWaitFor keeps processing events while it polls. Blocking in QFuture::waitForFinished() instead
// would stall the GUI thread, which still has to run the store step. Running out of time is
// recorded as a failure, but the caller goes on.
template <typename T>
void waitUntilFinished(const QFuture<T> &future)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 60'000));
}

TEST(CacheLoadsTest, TheResultIsStoredOnTheGuiThreadBeforeTheFutureFinishes)
{
    QThreadPool pool;
    CacheLoads loads(pool);
    QThread *storedOn = nullptr;
    std::optional<int> stored;
    // Starts as true so that a store callback that never runs fails the check below.
    bool finishedBeforeStore = true;
    // Declared apart from its assignment so that the store callback can capture it and ask for its
    // state.
    QFuture<std::optional<int>> future;
    future = loads.start<int>(QStringLiteral("a"), [](const CancelToken &) { return std::optional<int>(42); },
                              [&](const int &value) {
                                  stored = value;
                                  storedOn = QThread::currentThread();
                                  finishedBeforeStore = future.isFinished();
                              });
    waitUntilFinished(future);
    EXPECT_EQ(stored, 42);
    EXPECT_EQ(storedOn, QCoreApplication::instance()->thread());
    EXPECT_FALSE(finishedBeforeStore);
    EXPECT_EQ(future.result(), 42);
}

// An exception that is not a cancellation ends in a finished future holding an empty optional. The
// caller can thus tell it from a cancelled future, which holds no result at all.
TEST(CacheLoadsTest, AnUnexpectedFailureGivesNothingAndLeavesATrace)
{
    const LoggedWarnings warnings;
    QThreadPool pool;
    CacheLoads loads(pool);
    bool storeCalled = false;
    const QFuture<std::optional<int>> future = loads.start<int>(
        QStringLiteral("a"), [](const CancelToken &) -> std::optional<int> { throw std::runtime_error("disk on fire"); },
        [&](const int &) { storeCalled = true; });
    waitUntilFinished(future);
    EXPECT_FALSE(future.isCanceled());
    EXPECT_EQ(future.result(), std::nullopt);
    EXPECT_FALSE(storeCalled);
    const QStringList lines = warnings.all();
    // One line has to carry both the category and the exception's text; other warnings may stand
    // around it. On failure all the lines are printed.
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
        return line.startsWith(QLatin1String("pellovane.cache")) && line.contains(QLatin1String("disk on fire"));
    })) << lines.join(QLatin1Char('\n')).toStdString();
}

enum class Stop { dropTheRequest, cancelAll };

class CacheLoadsStop : public ::testing::TestWithParam<Stop> {};

TEST_P(CacheLoadsStop, FiresTheTokenOfARunningLoadWhichStoresNothing)
{
    QThreadPool pool;
    CacheLoads loads(pool);
    BlockingWork work;
    bool storeCalled = false;
    QFuture<std::optional<int>> future = loads.start<int>(QStringLiteral("a"), work.make(), [&](const int &) { storeCalled = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return work.started.load(); }, 60'000));

    // The first way comes from the requester, the second from the owner of the loads. Both have to
    // reach the token that the work is waiting on.
    if (GetParam() == Stop::dropTheRequest)
        future.cancel();
    else
        loads.cancelAll();
    waitUntilFinished(future);
    EXPECT_TRUE(work.sawCancel);
    EXPECT_TRUE(future.isCanceled());
    EXPECT_FALSE(storeCalled);
}

INSTANTIATE_TEST_SUITE_P(Ways, CacheLoadsStop, ::testing::Values(Stop::dropTheRequest, Stop::cancelAll),
                         [](const auto &info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names.
                             return std::string(info.param == Stop::dropTheRequest ? "DropTheRequest" : "CancelAll");
                         });

TEST(CacheLoadsTest, GoingAwayCancelsRunningLoadsWithoutWaitingAndNeverStartsQueuedOnes)
{
    QThreadPool pool;
    // With a single thread, "b" has to stay queued for as long as "a" runs.
    pool.setMaxThreadCount(1);
    // Held by pointer so that the test can pick the moment of destruction.
    auto loads = std::make_unique<CacheLoads>(pool);
    // A load deaf to its token until the test lets it go (or, should going away wait for it, half a minute).
    struct {
        QSemaphore release;
        std::atomic<bool> started{false};
        std::atomic<bool> sawCancel{false};
        std::atomic<bool> finished{false};
    } running;
    std::atomic<bool> queuedRan{false};
    bool storeCalled = false;
    const QFuture<std::optional<int>> first = loads->start<int>(
        QStringLiteral("a"),
        [&running](const CancelToken &cancel) -> std::optional<int> {
            running.started = true;
            running.release.tryAcquire(1, 30'000);
            // Read after the release, thus after the destruction below, so it tells whether going
            // away fired the token.
            running.sawCancel = cancel.isCancelled();
            running.finished = true;
            cancel.throwIfCancelled();
            return 1;
        },
        [&](const int &) { storeCalled = true; });
    const QFuture<std::optional<int>> second = loads->start<int>(
        QStringLiteral("b"), [&](const CancelToken &) {
            queuedRan = true;
            return std::optional<int>(2);
        },
        [&](const int &) { storeCalled = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return running.started.load(); }, 60'000));

    loads.reset();
    // The work still sits in tryAcquire() here, so `finished` could be true only if reset() had
    // waited for that call to time out.
    EXPECT_FALSE(running.finished) << "going away waited for a running load";
    running.release.release();
    // Both closures refer to locals of this test, so the pool has to be idle before they are
    // checked and go out of scope.
    pool.waitForDone();
    EXPECT_TRUE(running.sawCancel);
    // Gives a store call that was wrongly queued for the GUI thread its chance to run before the
    // checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(queuedRan);
    EXPECT_FALSE(storeCalled);
    for (const auto &future : {first, second}) {
        EXPECT_TRUE(future.isFinished());
        EXPECT_TRUE(future.isCanceled());
    }
}

TEST(CacheLoadsTest, RequestsForOneKeyShareOneLoad)
{
    QThreadPool pool;
    CacheLoads loads(pool);
    std::atomic<int> runs{0};
    CancelToken release; // fired to let the work finish
    int stores = 0;
    const auto work = [&](const CancelToken &) {
        const int run = ++runs;
        // Keeps the first load open, so that the second request for its key meets a load still
        // under way.
        release.waitFor(60s);
        return std::optional<int>(run * 10);
    };
    const auto store = [&](const int &) { ++stores; };
    const auto first = loads.start<int>(QStringLiteral("same"), work, store);
    const auto second = loads.start<int>(QStringLiteral("same"), work, store);
    const auto other = loads.start<int>(QStringLiteral("other"), work, store);
    release.cancel();
    for (const auto &future : {first, second, other})
        waitUntilFinished(future);
    // Three requests but two keys: "same" runs and stores once for its two requests, "other" once.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(stores, 2);
    // Each run returns its own number times ten, so equal results mean that both futures were fed
    // by the same run. It may be 10 or 20, depending on which pool thread counted first.
    EXPECT_EQ(first.result(), second.result());

    // Once a load is over, the next request for its key starts a new one.
    waitUntilFinished(loads.start<int>(QStringLiteral("same"), work, store));
    // `release` has already fired, so this third run returns without waiting.
    EXPECT_EQ(runs, 3);
}

TEST(CacheLoadsTest, ASharedLoadGoesOnWhileOneRequestStillWaits)
{
    QThreadPool pool;
    CacheLoads loads(pool);
    std::atomic<bool> started{false};
    CancelToken release;
    const auto work = [&](const CancelToken &cancel) {
        started = true;
        release.waitFor(60s);
        cancel.throwIfCancelled(); // a wrongly fired token shows here
        return std::optional<int>(7);
    };
    // Not const like `kept`, because QFuture::cancel() is not a const method.
    auto dropped = loads.start<int>(QStringLiteral("same"), work, [](const int &) {});
    const auto kept = loads.start<int>(QStringLiteral("same"), work, [](const int &) {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 60'000));
    dropped.cancel();
    QCoreApplication::processEvents(); // the drop is seen on the GUI thread
    // Only now may the work go on to its token check, after the drop has been handled; the other
    // way round it could finish before a wrong cancellation arrived.
    release.cancel();
    waitUntilFinished(kept);
    EXPECT_FALSE(kept.isCanceled());
    EXPECT_EQ(kept.result(), 7);
}

TEST(CacheLoadsTest, ASharedLoadStopsWhenEveryRequestIsDropped)
{
    QThreadPool pool;
    CacheLoads loads(pool);
    BlockingWork work;
    auto first = loads.start<int>(QStringLiteral("same"), work.make(), [](const int &) {});
    auto second = loads.start<int>(QStringLiteral("same"), work.make(), [](const int &) {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return work.started.load(); }, 60'000));
    first.cancel();
    second.cancel();
    waitUntilFinished(second);
    // A cancelled future can finish while the work is still on its way out, so `work` is waited
    // for separately before its flags are read and it goes out of scope.
    ASSERT_TRUE(QTest::qWaitFor([&] { return work.finished.load(); }, 60'000));
    EXPECT_TRUE(work.sawCancel);
    EXPECT_TRUE(first.isCanceled() && second.isCanceled());
}

TEST(CacheLoadsTest, ARequestAfterCancelAllStartsAfresh)
{
    QThreadPool pool;
    CacheLoads loads(pool);
    BlockingWork work;
    const auto stopped = loads.start<int>(QStringLiteral("same"), work.make(), [](const int &) {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return work.started.load(); }, 60'000));
    loads.cancelAll();
    // Uses the key of the load just stopped, whose work may not have returned yet. Joining that
    // load would give a cancelled future instead of 5.
    const auto fresh = loads.start<int>(
        QStringLiteral("same"), [](const CancelToken &) { return std::optional<int>(5); }, [](const int &) {});
    waitUntilFinished(fresh);
    waitUntilFinished(stopped);
    EXPECT_TRUE(stopped.isCanceled());
    // An assertion, because a cancelled future has no result to read in the next check.
    ASSERT_FALSE(fresh.isCanceled());
    EXPECT_EQ(fresh.result(), 5);
}

TEST(CacheLoadsTest, ADroppedRequestThatHasNotStartedNeverRunsItsWork)
{
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    CacheLoads loads(pool);
    BlockingWork blocker;
    auto running = loads.start<int>(QStringLiteral("running"), blocker.make(), [](const int &) {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return blocker.started.load(); }, 60'000));
    std::atomic<bool> queuedRan{false};
    auto queued = loads.start<int>(
        QStringLiteral("queued"),
        [&](const CancelToken &) {
            queuedRan = true;
            return std::optional<int>(1);
        },
        [](const int &) {});

    // The queued request goes first, while the blocker still holds the only thread. Cancelling in
    // the other order could free the thread and let the queued work start.
    queued.cancel();
    running.cancel();
    waitUntilFinished(queued);
    waitUntilFinished(running);
    pool.waitForDone();
    EXPECT_FALSE(queuedRan);
    EXPECT_TRUE(queued.isCanceled());
}

} // namespace
