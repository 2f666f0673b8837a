// Allocations per headless frame in the steady state of a race: six ships, every pickup and the
// obstacle pack placed, gadgets in use (level1, follow pilot). The global operator new of this
// benchmark binary counts every allocation; frames from SteadyFromSeconds of game time on are the
// steady state (the countdown, the release and the first pickups are behind).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "LevelOne.h"
#include "engine/scene/World.h"
#include "game/content/GameScenes.h"
#include "game/sim/HeadlessRace.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace starlane {
namespace {

constexpr double SteadyFromSeconds = 10.0;
// What a steady frame may allocate at most.
constexpr double TargetPerFrame = 10.0;

void BM_RaceAllocationsPerFrame(benchmark::State& state) {
    std::string error;
    std::optional<LevelData> level = LoadLevelOne(state);
    if (!level) return;
    double steadyPerFrame = 0.0;
    double racePerFrame = 0.0;
    for (auto _ : state) {
        WorldSettings settings;
        settings.logToStderr = false;
        settings.seed = 1;
        World world(settings);
        long long steadyStart = -1;
        long long steadyFrames = 0;
        const long long before = allocations.load();
        long long raceStart = -1;
        int frames = 0;
        RaceReport report = HeadlessRace::Run(world, *level, Pilot::Follow, "", error, true, [&] {
            if (raceStart < 0) raceStart = allocations.load();
            ++frames;
            if (world.GetTime().Seconds() < SteadyFromSeconds) return;
            if (steadyStart < 0) {
                steadyStart = allocations.load();
                return;
            }
            ++steadyFrames;
        });
        const long long after = allocations.load();
        benchmark::DoNotOptimize(report.finished);
        steadyPerFrame += steadyFrames > 0 ? static_cast<double>(after - steadyStart) / steadyFrames : 0.0;
        racePerFrame += frames > 0 ? static_cast<double>(after - (raceStart < 0 ? before : raceStart)) / frames : 0.0;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["steadyAllocsPerFrame"] = steadyPerFrame / runs;
    state.counters["raceAllocsPerFrame"] = racePerFrame / runs;
    state.counters["steadyToTarget"] = steadyPerFrame / runs / TargetPerFrame;
}
BENCHMARK(BM_RaceAllocationsPerFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace starlane
