/*
 * Drives the queue on real thread pools and fixes the order of events with semaphores instead of
 * sleeps. A blocking task signals that it has begun and then waits to be let go, so the test knows
 * what is running and what is waiting when it posts, clears or destroys the queue. Tasks note
 * themselves in a Journal, whose order is read after waitForDone has returned.
 */
#include "Platform/Core/WorkQueue.h"

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

/// Tasks record themselves in order and note how many ever ran at once.
struct Journal {
    void enter(int id)
    {
        // The count includes this task. The exchange fails when another thread changed `most`
        // first; it then reloads `seen`, and the loop ends once the stored maximum is at least
        // `now`.
        const int now = ++running;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        const std::lock_guard lock(mutex);
        order.append(id);
    }
    void leave() { --running; }
    QList<int> taken()
    {
        const std::lock_guard lock(mutex);
        return order;
    }

    std::mutex mutex;
    QList<int> order;
    std::atomic<int> running{0};
    std::atomic<int> most{0};
};

TEST(WorkQueue, RunsOneTaskAtATimeHighestPriorityFirstThenInOrderPosted)
{
    QThreadPool lane; // several threads: the queue alone keeps the tasks apart
    lane.setMaxThreadCount(4);
    WorkQueue serial(lane);
    Journal journal;
    QSemaphore started;
    QSemaphore release;
    serial.post([&] {
        journal.enter(0);
        started.release();
        release.acquire();
        journal.leave();
    });
    started.acquire(); // the rest wait behind the first
    struct Posted {
        int id;
        int priority;
    };
    // Task 0 is already running, so priority cannot move it. Of the rest, 9 puts task 7 first, the
    // two fives follow as posted (3, 5), then the zeros (1, 2, 4), and -1 puts task 6 last.
    const Posted posted[] = {{1, 0}, {2, 0}, {3, 5}, {4, 0}, {5, 5}, {6, -1}, {7, 9}};
    for (const Posted &task : posted) {
        serial.post(
            [&journal, id = task.id] {
                journal.enter(id);
                journal.leave();
            },
            task.priority);
    }
    release.release();
    lane.waitForDone();

    EXPECT_EQ(journal.taken(), (QList<int>{0, 7, 3, 5, 1, 2, 4, 6}));
    EXPECT_EQ(journal.most.load(), 1);
}

TEST(WorkQueue, RunsAtMostItsConcurrencyAtOnce)
{
    struct Case {
        int concurrency;
        int expectedMost;
    };
    // A pool of four threads; the pool-wide queue follows the pool's own size.
    for (const Case &c : {Case{2, 2}, Case{WorkQueue::kPoolWide, 3}}) {
        SCOPED_TRACE(c.concurrency);
        QThreadPool lane;
        // With a limit of 2 the pool has threads to spare, so the queue itself must hold the count
        // down; pool-wide, the three threads of the pool set it.
        lane.setMaxThreadCount(c.concurrency == WorkQueue::kPoolWide ? 3 : 4);
        WorkQueue queue(lane, c.concurrency);
        Journal journal;
        QSemaphore started;
        QSemaphore release;
        constexpr int kTasks = 8;
        for (int id = 0; id < kTasks; ++id) {
            queue.post([&, id] {
                journal.enter(id);
                started.release();
                release.acquire();
                journal.leave();
            });
        }
        // One more is let go each time the next has started, until all ran.
        for (int begun = 1; begun <= kTasks; ++begun) {
            ASSERT_TRUE(started.tryAcquire(1, 10'000)) << begun;
            // Holding back the first releases lets the running tasks pile up to the maximum. With
            // 3 expected, starts 1 and 2 release nothing, starts 3 to 8 release six, and the two
            // tasks still blocked are let go after the loop.
            if (begun >= c.expectedMost)
                release.release();
        }
        release.release(c.expectedMost - 1);
        lane.waitForDone();
        EXPECT_EQ(journal.taken().size(), kTasks);
        EXPECT_EQ(journal.most.load(), c.expectedMost);
    }
}

TEST(WorkQueue, BetweenTwoTasksTheThreadGoesBackToThePool)
{
    QThreadPool lane;
    // With a single thread, the lane's own work can run before task 2 only if the queue gives the
    // thread back after task 1.
    lane.setMaxThreadCount(1);
    WorkQueue queue(lane);
    Journal journal;
    QSemaphore go;
    queue.post([&] {
        // Held until tasks 2 and 3 are posted, so the queue surely has work left when the lane's
        // own work is added.
        go.acquire();
        journal.enter(1);
        journal.leave();
        // Other work of the lane, queued while the queue still has tasks waiting: it goes first.
        lane.start([&] {
            journal.enter(0);
            journal.leave();
        });
    });
    for (int id = 2; id <= 3; ++id) {
        queue.post([&journal, id] {
            journal.enter(id);
            journal.leave();
        });
    }
    go.release();
    lane.waitForDone();
    EXPECT_EQ(journal.taken(), (QList<int>{1, 0, 2, 3}));
}

TEST(WorkQueue, ClearDropsTheWaitingTasksAndTheRunningOneGoesOn)
{
    QThreadPool lane;
    WorkQueue queue(lane);
    Journal journal;
    QSemaphore started;
    QSemaphore release;
    queue.post([&] {
        journal.enter(0);
        started.release();
        release.acquire();
        journal.leave();
    });
    started.acquire();
    queue.post([&] { journal.enter(1); });
    queue.clear();
    queue.post([&] { journal.enter(2); }); // still open
    release.release();
    lane.waitForDone();
    EXPECT_EQ(journal.taken(), (QList<int>{0, 2}));
}

TEST(WorkQueue, GoingAwayDropsWhatHasNotStartedWithoutWaitingForTheTaskRunning)
{
    QThreadPool lane;
    // The journal and the semaphores live outside the queue's scope because the running task still
    // uses them after the queue is gone.
    Journal journal;
    QSemaphore started;
    QSemaphore release;
    {
        WorkQueue queue(lane);
        queue.post([&] {
            journal.enter(0);
            started.release();
            release.acquire();
            journal.leave();
        });
        started.acquire();
        for (int id = 1; id < 50; ++id)
            queue.post([&journal, id] { journal.enter(id); });
    }
    // The queue went while its first task was still running; nothing waited for it.
    EXPECT_EQ(journal.running.load(), 1);
    release.release();
    lane.waitForDone();
    EXPECT_EQ(journal.taken(), QList<int>{0});
}

TEST(WorkQueue, AClosedQueueTakesNothingMore)
{
    QThreadPool lane;
    WorkQueue queue(lane);
    std::atomic<bool> ran{false};
    queue.close();
    queue.post([&] { ran = true; });
    // Gives a wrongly accepted task the time to run; without the wait the check could pass too
    // early.
    lane.waitForDone();
    EXPECT_FALSE(ran);
}

TEST(WorkQueue, ATaskThatThrowsDoesNotStopTheNext)
{
    QThreadPool lane;
    WorkQueue queue(lane);
    std::atomic<bool> ranNext{false};
    // The queue has to stop this exception itself: one that escaped from a pool thread would end
    // the whole program.
    queue.post([] { throw std::runtime_error("disk gone"); });
    queue.post([&] { ranNext = true; });
    lane.waitForDone();
    EXPECT_TRUE(ranNext);
}

} // namespace
