// Reading a level and solving its spline path: the whole cost grows linearly with the waypoints
// (the largest legal level, 10,000 waypoints, is the last size), and building the track scene of
// that level with its gates; and the start of a race world, as every race and evaluation pays it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "LevelOne.h"
#include "engine/rig/SplinePath.h"
#include "engine/scene/World.h"
#include "game/content/GameScenes.h"
#include "game/content/LevelData.h"
#include "game/content/LevelScene.h"
#include "game/content/TrackScene.h"
#include "game/race/RaceManager.h"

namespace starlane {
namespace {

// A level of `waypoints` waypoints 50 units apart (the largest stays inside the ±1e6 bound),
// weaving as the shipped tracks do.
std::string LevelText(int waypoints) {
    std::string text = R"({"name": "Long Run", "path": {"waypoints": [)";
    for (int i = 0; i < waypoints; ++i) {
        const double f = static_cast<double>(i);
        text += (i ? ", [" : "[") + std::to_string(10.0 * std::sin(0.7 * f)) + ", " +
                std::to_string(6.0 * std::cos(0.4 * f)) + ", " + std::to_string(50.0 * f) + ", " +
                std::to_string(5.0 * std::sin(0.3 * f)) + "]";
    }
    text +=
        R"(]}, "startPositions": [[0, 0, -20], [8, 0, -20], [-8, 0, -20], [0, 0, -40], [8, 0, -40], [-8, 0, -40]]})";
    return text;
}

WorldSettings Quiet() {
    WorldSettings settings;
    settings.logToStderr = false;
    settings.seed = 1;
    return settings;
}

// Parse the file's text, then solve the path (the first query builds the curve).
void BM_LevelLoadAndSpline(benchmark::State& state) {
    const std::string text = LevelText(static_cast<int>(state.range(0)));
    World world(Quiet());
    for (auto _ : state) {
        std::string error;
        std::optional<LevelData> level = LevelData::Parse(text, "long.json", error);
        if (!level) {
            state.SkipWithError(error.c_str());
            return;
        }
        GameObject& object = world.CreateObject("Path");
        SplinePath& path = object.AddComponent<SplinePath>();
        for (const LevelData::Waypoint& w : level->waypoints) path.waypoints.push_back({w.position, w.roll});
        benchmark::DoNotOptimize(path.EvaluatePosition(0.5f));
        world.Destroy(object);
        world.Frame();
    }
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LevelLoadAndSpline)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The track scene of the largest legal level: path, walls, start positions and one gate per
// waypoint, built in the first frame.
void BM_TrackSceneOfTheLargestLevel(benchmark::State& state) {
    std::string error;
    std::optional<LevelData> level =
        LevelData::Parse(LevelText(static_cast<int>(LevelData::MaxWaypoints)), "long.json", error);
    if (!level) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        World world(Quiet());
        TrackScene::Build(world, *level);
        world.Frame();
        benchmark::DoNotOptimize(world.FindObjectsOfType<SplinePath>().size());
    }
}
BENCHMARK(BM_TrackSceneOfTheLargestLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

// A fresh world with level 1's race scene built and its first frame run: the track, six ships,
// the HUD, the pickups and the sounds (their samples made only when first mixed, so never here).
void BM_RaceWorldStart(benchmark::State& state) {
    std::optional<LevelData> level = LoadLevelOne(state);
    if (!level) return;
    for (auto _ : state) {
        World world(Quiet());
        LevelScene scene = LevelScene::Build(world, *level, LevelScene::ReadNamesAsset(world));
        world.Frame();
        benchmark::DoNotOptimize(scene.race.Get());
    }
}
BENCHMARK(BM_RaceWorldStart)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace starlane
