#include "engine/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace starlane {
namespace {

// Several batches on one pool: every task once, worker indices in range, and the same threads
// serving every batch (they are made once).
TEST(WorkerPool, RunsEveryTaskOnceOnTheSameThreadsBatchAfterBatch) {
    WorkerPool pool(3);
    std::mutex lock;
    std::condition_variable joined;
    std::set<std::thread::id> checkedIn;
    std::set<std::thread::id> allThreads;
    for (int batch = 0; batch < 20; ++batch) {
        const int tasks = batch % 7;  // some empty, some fewer tasks than workers
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(tasks));
        pool.Run(tasks, [&](int worker, int task) {
            ASSERT_GE(worker, 0);
            ASSERT_LT(worker, 3);
            ++runs[static_cast<std::size_t>(task)];
            std::unique_lock<std::mutex> guard(lock);
            allThreads.insert(std::this_thread::get_id());
            if (batch != 6) return;
            // In this batch each task waits for three workers to have checked in: all take part.
            checkedIn.insert(std::this_thread::get_id());
            joined.notify_all();
            joined.wait_for(guard, std::chrono::seconds(20), [&] { return checkedIn.size() >= 3; });
        });
        for (int t = 0; t < tasks; ++t) EXPECT_EQ(runs[static_cast<std::size_t>(t)].load(), 1) << batch << "/" << t;
    }
    EXPECT_EQ(checkedIn.size(), 3u) << "the caller and two threads share the work";
    EXPECT_EQ(allThreads, checkedIn) << "no thread is made after the first batch";
}

TEST(WorkerPool, TasksAreHandedOutOneByOneToTheFreeWorker) {
    // The first task holds its worker until every other task has run: only a worker that takes
    // tasks one at a time, while the other is busy, gets them all done.
    WorkerPool pool(2);
    std::mutex lock;
    std::condition_variable progressed;
    int othersDone = 0;
    std::vector<int> ranBy(9, -1);
    pool.Run(9, [&](int worker, int task) {
        std::unique_lock<std::mutex> guard(lock);
        ranBy[static_cast<std::size_t>(task)] = worker;
        if (task == 0) {
            progressed.wait_for(guard, std::chrono::seconds(20), [&] { return othersDone == 8; });
        } else {
            ++othersDone;
            progressed.notify_all();
        }
    });
    EXPECT_EQ(othersDone, 8);
    for (int t = 1; t < 9; ++t) EXPECT_NE(ranBy[static_cast<std::size_t>(t)], ranBy[0]) << t;
}

TEST(WorkerPool, IdleShareCountsTheWaitForTheLastTask) {
    WorkerPool pool(2);
    EXPECT_EQ(pool.IdleShare(), 0.0);
    // One worker sleeps through its task while the other finds nothing left: about half idle.
    pool.Run(2, [](int, int task) {
        if (task == 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    EXPECT_GT(pool.IdleShare(), 0.4);
    EXPECT_LE(pool.IdleShare(), 1.0);
    EXPECT_GE(pool.BusySeconds(0) + pool.BusySeconds(1), 0.2);
}

TEST(WorkerPool, AJobsExceptionReachesTheCallerAndThePoolGoesOn) {
    WorkerPool pool(2);
    EXPECT_THROW(pool.Run(50,
                          [](int, int task) {
                              if (task == 3) throw std::runtime_error("episode failed");
                          }),
                 std::runtime_error);
    std::atomic<int> ran{0};
    pool.Run(10, [&](int, int) { ++ran; });
    EXPECT_EQ(ran.load(), 10);
}

TEST(WorkerPool, OneWorkerRunsEverythingOnTheCallerInOrder) {
    WorkerPool pool(1);
    std::vector<int> order;
    const std::thread::id caller = std::this_thread::get_id();
    pool.Run(5, [&](int worker, int task) {
        EXPECT_EQ(worker, 0);
        EXPECT_EQ(std::this_thread::get_id(), caller);
        order.push_back(task);
    });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace starlane
