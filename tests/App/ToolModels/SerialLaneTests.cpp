/*
 * Checks that a SerialLane runs its tasks one by one on a shared thread pool, by priority and then
 * in posting order, and what clear, destruction and a throwing task do to the queue. A first task
 * blocked on a semaphore holds the lane, so the tests know what is waiting before they let it go
 * on. Journal collects the order and any overlap for the checks at the end.
 */
#include "App/ToolModels/SerialLane.h"

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <memory>
#include <mutex>

namespace {

/// Tasks record themselves in order and note whether two ever ran at once.
struct Journal {
    // The counter goes up before the lock is taken and down in leave, so a task entering while
    // another is still inside sees 2 and sets the flag.
    void enter(int id)
    {
        if (++running > 1)
            overlapped = true;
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
    std::atomic<bool> overlapped{false};
};

TEST(SerialLane, RunsOneTaskAtATimeHighestPriorityFirstThenInOrderPosted)
{
    QThreadPool lane; // several threads: the lane alone keeps the tasks apart
    lane.setMaxThreadCount(4);
    SerialLane serial(lane);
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
    // Priority 9 puts 7 first, then 3 and 5 share priority 5, then 1, 2 and 4 share 0, and 6 comes
    // last with -1. Ties keep their posting order.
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
    serial.waitForDone();

    EXPECT_EQ(journal.taken(), (QList<int>{0, 7, 3, 5, 1, 2, 4, 6}));
    EXPECT_FALSE(journal.overlapped);
}

TEST(SerialLane, ClearDropsTheWaitingTasksAndDestroyingWaitsForThePostedOnes)
{
    QThreadPool lane;
    // Declared outside the block, as is the pool, because tasks still write to the journal while
    // the lane is being destroyed.
    Journal journal;
    {
        SerialLane serial(lane);
        QSemaphore started;
        QSemaphore release;
        serial.post([&] {
            journal.enter(0);
            started.release();
            release.acquire();
            journal.leave();
        });
        started.acquire();
        serial.post([&] { journal.enter(1); });
        // Task 0 is already running and finishes normally; task 1 is still waiting and is dropped.
        serial.clear();
        release.release();
        serial.waitForDone();
        EXPECT_EQ(journal.taken(), QList<int>{0});

        // Posted and left at once: going away writes them all before it returns.
        for (int id = 2; id < 200; ++id) {
            serial.post([&journal, id] {
                journal.enter(id);
                journal.leave();
            });
        }
    }
    const QList<int> taken = journal.taken();
    // Task 0 plus the ids 2 to 199 make 1 + 198 = 199 entries.
    ASSERT_EQ(taken.size(), 199);
    EXPECT_EQ(taken.last(), 199);
}

TEST(SerialLane, ATaskThatThrowsDoesNotStopTheNext)
{
    QThreadPool lane;
    SerialLane serial(lane);
    std::atomic<bool> ranNext{false};
    serial.post([] { throw std::runtime_error("disk gone"); });
    serial.post([&] { ranNext = true; });
    serial.waitForDone();
    EXPECT_TRUE(ranNext);
}

} // namespace
