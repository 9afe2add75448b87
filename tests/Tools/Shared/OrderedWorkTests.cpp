#include "Tools/Shared/OrderedWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <vector>

namespace {

// The first task waits until every later one has finished, so the results come in the reverse of the
// submission order; they must still be taken in submission order.
TEST(OrderedWork, ResultsComeInSubmissionOrderWhateverFinishesFirst)
{
    constexpr int kTasks = 6;
    std::promise<void> othersDone;
    std::shared_future<void> othersDoneFuture = othersDone.get_future().share();
    std::atomic<int> finished{0};
    std::vector<int> workersSeen(kTasks, -1);

    OrderedWork<int> work(3);
    ASSERT_EQ(work.workers(), 3);
    for (int task = 0; task < kTasks; ++task) {
        work.submit([&, task](int worker) {
            workersSeen[size_t(task)] = worker;
            if (task == 0)
                othersDoneFuture.wait();
            else if (++finished == kTasks - 1)
                othersDone.set_value();
            return task * 10;
        });
    }
    EXPECT_EQ(work.pending(), size_t(kTasks));
    for (int task = 0; task < kTasks; ++task)
        EXPECT_EQ(work.takeNext(), task * 10);
    EXPECT_EQ(work.pending(), 0u);
    for (const int worker : workersSeen) {
        EXPECT_GE(worker, 0);
        EXPECT_LT(worker, 3);
    }
}

TEST(OrderedWork, AFailureIsRethrownInItsPlaceAndTheOthersStillArrive)
{
    OrderedWork<int> work(2);
    for (int task = 0; task < 4; ++task) {
        work.submit([task](int) {
            if (task == 2)
                throw std::runtime_error("page 3 failed");
            return task;
        });
    }
    EXPECT_EQ(work.takeNext(), 0);
    EXPECT_EQ(work.takeNext(), 1);
    EXPECT_THROW(work.takeNext(), std::runtime_error);
    EXPECT_EQ(work.takeNext(), 3);
}

// A worker's slot is only ever used by one thread at a time: per-worker state needs no lock.
TEST(OrderedWork, EachWorkerRunsOneTaskAtATime)
{
    constexpr int kWorkers = 4;
    std::vector<std::atomic<int>> inside(kWorkers);
    std::atomic<bool> overlapped{false};
    OrderedWork<bool> work(kWorkers);
    for (int task = 0; task < 200; ++task) {
        work.submit([&](int worker) {
            if (++inside[size_t(worker)] != 1)
                overlapped = true;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            --inside[size_t(worker)];
            return true;
        });
    }
    while (work.pending() > 0)
        work.takeNext();
    EXPECT_FALSE(overlapped.load());
}

} // namespace
