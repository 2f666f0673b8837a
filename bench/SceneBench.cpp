// The cost of the scene core's two hot paths: calling every-frame hooks and resuming routines.
#include <benchmark/benchmark.h>

#include <chrono>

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

// Runs frames and reports nanoseconds per item, each frame handling `items` of them.
void RunFrames(benchmark::State& state, World& world, int items, const char* counter) {
    double totalNanoseconds = 0.0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        world.Frame(0.0);
        totalNanoseconds += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters[counter] = totalNanoseconds / (static_cast<double>(state.iterations()) * items);
}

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
    RunFrames(state, world, ObjectCount, "ns_per_hook");
}
BENCHMARK(BM_UpdateHook)->Unit(benchmark::kMicrosecond);

// Nanoseconds per routine resume: 10,000 routines wait one frame each, every frame.
void BM_RoutineResume(benchmark::State& state) {
    World world(Quiet());
    for (int i = 0; i < ObjectCount; ++i) world.CreateObject("waiter").AddComponent<Waiter>();
    world.Frame(0.0);
    RunFrames(state, world, ObjectCount, "ns_per_resume");
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace starlane
