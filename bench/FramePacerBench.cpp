// The window loop's frame limiter with the machine's clock and real sleeps: frames that cost
// `cost` microseconds of busy work, paced at 60 a second. The counter is the rate reached
// (60 while a frame costs less than 16.7 ms; the sleeps' overshoot shows as a lower figure).
#include "engine/core/FramePacer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

void BM_FramePacerRate(benchmark::State& state) {
    const auto cost = std::chrono::microseconds(state.range(0));
    const Clock::time_point origin = Clock::now();
    const auto seconds = [origin] { return std::chrono::duration<double>(Clock::now() - origin).count(); };
    starlane::FramePacer pacer;
    constexpr int Frames = 60;
    double frames = 0.0, wall = 0.0;
    for (auto _ : state) {
        const double start = seconds();
        for (int i = 0; i < Frames; ++i) {
            const Clock::time_point busyUntil = Clock::now() + cost;
            while (Clock::now() < busyUntil) {
            }
            std::this_thread::sleep_for(std::chrono::duration<double>(pacer.WaitSeconds(seconds())));
        }
        wall += seconds() - start;
        frames += Frames;
    }
    state.counters["framesPerSecond"] = frames / wall;
}
BENCHMARK(BM_FramePacerRate)->Arg(1000)->Arg(10000)->Arg(25000)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
