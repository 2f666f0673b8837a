/*
 * Runs batches of numbered tasks on the calling thread and the pool's own threads. Run publishes a
 * batch under the mutex and wakes the threads; the workers, caller included, then pull task
 * numbers in Work until none is left or a job has failed. The last worker to leave signals the
 * caller, which clears the batch and rethrows a stored exception. The job is held by pointer,
 * which is sound because Run waits for every worker before it returns.
 */
#include "engine/core/WorkerPool.h"

#include <cassert>
#include <chrono>

namespace starlane {

namespace {
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

WorkerPool::WorkerPool(int workerCount) {
    assert(workerCount >= 1 && "WorkerPool: give at least one worker");
    if (workerCount < 1) workerCount = 1;
    busySeconds.assign(static_cast<std::size_t>(workerCount), 0.0);
    threads.reserve(static_cast<std::size_t>(workerCount - 1));
    for (int w = 1; w < workerCount; ++w) threads.emplace_back(&WorkerPool::ThreadLoop, this, w);
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads) thread.join();
}

void WorkerPool::Run(int count, const Job& jobIn) {
    const auto started = std::chrono::steady_clock::now();
    {
        std::unique_lock<std::mutex> lock(mutex);
        assert(job == nullptr && "WorkerPool::Run: a job may not start a batch of its own pool");
        job = &jobIn;
        taskCount = count;
        nextTask = 0;
        failure = nullptr;
        // A thread that wakes too late to get a task still counts, so Run cannot return while one
        // has yet to look at this batch.
        workersInBatch = WorkerCount();
        ++batch;
    }
    wake.notify_all();
    Work(0);
    std::exception_ptr thrown;
    {
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [this] { return workersInBatch == 0; });
        job = nullptr;
        thrown = failure;
        failure = nullptr;
    }
    runSeconds += SecondsSince(started);
    if (thrown) std::rethrow_exception(thrown);
}

void WorkerPool::Work(int worker) {
    double busy = 0.0;
    for (;;) {
        int task = 0;
        const Job* current = nullptr;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (failure || nextTask >= taskCount) break;
            task = nextTask++;
            current = job;
        }
        const auto started = std::chrono::steady_clock::now();
        try {
            (*current)(worker, task);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(mutex);
            if (!failure) failure = std::current_exception();
        }
        busy += SecondsSince(started);
    }
    bool last = false;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // Added before the count drops, so the totals are complete when Run returns.
        busySeconds[static_cast<std::size_t>(worker)] += busy;
        last = --workersInBatch == 0;
    }
    if (last) done.notify_one();
}

void WorkerPool::ThreadLoop(int worker) {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Comparing batch numbers means a thread that was not yet waiting when the signal came
            // still notices the new batch.
            wake.wait(lock, [&] { return stopping || batch != seen; });
            if (stopping) return;
            seen = batch;
        }
        Work(worker);
    }
}

double WorkerPool::IdleShare() const {
    // With 4 workers and 2 seconds in Run, 8 seconds are offered; 6 busy seconds give an idle
    // share of 0.25.
    const double offered = runSeconds * WorkerCount();
    if (offered <= 0.0) return 0.0;
    double busy = 0.0;
    for (double seconds : busySeconds) busy += seconds;
    return busy >= offered ? 0.0 : 1.0 - busy / offered;
}

}  // namespace starlane
