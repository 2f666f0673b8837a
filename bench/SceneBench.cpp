// The cost of the scene core's two hot paths: calling every-frame hooks and resuming routines.
#include <benchmark/benchmark.h>

#include "engine/scene/World.h"

namespace starlane {
namespace {

constexpr int ObjectCount = 10000;

struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

struct Waiter : Component {
    long long resumes = 0;
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
    void Start() override { StartRoutine(Loop()); }
};

WorldSettings Quiet() {
    WorldSettings settings;
    settings.logToStderr = false;
    return settings;
}

// Nanoseconds per Update call: one frame calls 10,000 hooks.
void BM_UpdateHook(benchmark::State& state) {
    World world(Quiet());
    for (int i = 0; i < ObjectCount; ++i) world.CreateObject("ticker").AddComponent<Ticker>();
    world.Frame(0.0);
    for (auto _ : state) world.Frame(0.0);
    state.counters["ns_per_hook"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * ObjectCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_hook"] = benchmark::Counter(state.counters["ns_per_hook"].value * 1e9);
}
BENCHMARK(BM_UpdateHook)->Unit(benchmark::kMicrosecond);

// Nanoseconds per routine resume: 10,000 routines wait one frame each, every frame.
void BM_RoutineResume(benchmark::State& state) {
    World world(Quiet());
    for (int i = 0; i < ObjectCount; ++i) world.CreateObject("waiter").AddComponent<Waiter>();
    world.Frame(0.0);
    for (auto _ : state) world.Frame(0.0);
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * ObjectCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_resume"] = benchmark::Counter(state.counters["ns_per_resume"].value * 1e9);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace starlane
