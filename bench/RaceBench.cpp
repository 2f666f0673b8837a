// A whole race of six ships with the HUD updating: game seconds per wall second headless (with
// every pickup and the obstacle pack placed and the gadgets in use, and on a bare track for
// comparison). The same race drawn offscreen is timed in LevelRenderBench.
#include <benchmark/benchmark.h>

#include "LevelOne.h"
#include "engine/scene/World.h"
#include "game/content/GameScenes.h"
#include "game/sim/HeadlessRace.h"

namespace starlane {
namespace {

WorldSettings Quiet() {
    WorldSettings settings;
    settings.logToStderr = false;
    settings.seed = 1;
    return settings;
}

// state.range(0): 1 with the pickups, the obstacle pack and the gadgets, 0 on a bare track.
void BM_RaceHeadless(benchmark::State& state) {
    std::string error;
    std::optional<LevelData> level = LoadLevelOne(state);
    if (!level) return;
    const bool pickups = state.range(0) != 0;
    double game = 0.0;
    double wall = 0.0;
    double placed = 0.0;
    double fired = 0.0;
    for (auto _ : state) {
        World world(Quiet());
        RaceReport report = HeadlessRace::Run(world, *level, Pilot::Follow, "", error, pickups);
        game += report.gameSeconds;
        wall += report.wallSeconds;
        placed += report.pickupsPlaced;
        for (const RaceReport::Standing& s : report.standings) fired += static_cast<double>(s.gadgetsFired.size());
        benchmark::DoNotOptimize(report.finished);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["gameSecondsPerWallSecond"] = wall > 0.0 ? game / wall : 0.0;
    state.counters["pickupsPlaced"] = placed / runs;
    state.counters["gadgetsFired"] = fired / runs;
}
BENCHMARK(BM_RaceHeadless)->ArgName("pickups")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
}  // namespace starlane
