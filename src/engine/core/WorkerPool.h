// A fixed set of worker threads, made once and reused for every batch of tasks: Run() hands the
// tasks out one by one, in order, to whichever worker is free, and returns when all are done.
// The calling thread works too (as worker 0), so a pool of N workers starts N - 1 threads, and a
// pool of one runs everything on the caller.
//
// Use: WorkerPool pool(4);
//      pool.Run(32, [&](int worker, int task) { results[task] = Play(arenas[worker], task); });
// Traps:
// - Which worker runs a task depends on timing: a job must write only its task's slot and its
//   worker's own state, and the caller must combine the results by task, never by worker.
// - Run() is not re-entrant: a job must not call Run() of its own pool. One caller at a time.
// - A job that throws stops the hand-out (tasks not yet started are skipped); Run() rethrows the
//   first exception once every worker is idle again.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace starlane {

class WorkerPool {
public:
    /// A task: `worker` in [0, WorkerCount()), `task` in [0, taskCount) of the batch.
    using Job = std::function<void(int worker, int task)>;

    /// A pool of `workerCount` (>= 1) workers; starts workerCount - 1 threads.
    explicit WorkerPool(int workerCount);
    /// Stops and joins the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int WorkerCount() const { return static_cast<int>(busySeconds.size()); }
    /// Runs `job` for every task of [0, taskCount) and returns when all have ended.
    void Run(int taskCount, const Job& job);

    /// Seconds worker `worker` spent inside jobs, over every batch so far.
    double BusySeconds(int worker) const { return busySeconds[static_cast<std::size_t>(worker)]; }
    /// Wall seconds spent in Run(), over every batch so far.
    double RunSeconds() const { return runSeconds; }
    /// Share of the workers' time in Run() spent idle, waiting for the last tasks of a batch
    /// (0 when nothing has run).
    double IdleShare() const;

private:
    void Work(int worker);
    void ThreadLoop(int worker);

    std::vector<std::thread> threads;
    std::vector<double> busySeconds;
    double runSeconds = 0.0;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    // The batch, under `mutex`: its number (a new one wakes the threads), the job and hand-out.
    std::uint64_t batch = 0;
    const Job* job = nullptr;
    int taskCount = 0;
    int nextTask = 0;
    int workersInBatch = 0;
    bool stopping = false;
    std::exception_ptr failure;
};

}  // namespace starlane
