// A whole race of six ships with the HUD updating: game seconds per wall second headless (with
// every pickup and the obstacle pack placed and the gadgets in use, and on a bare track for
// comparison), and the frame time with the world drawn offscreen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/content/GameScenes.h"
#include "game/gadgets/GadgetManager.h"
#include "game/race/RaceManager.h"
#include "game/ships/FollowSteering.h"
#include "game/ships/SpaceAgent.h"
#include "game/sim/GadgetTapper.h"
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
    std::optional<LevelData> level = LevelData::Load(GameScenes::LevelFolder() / "level1.json", error);
    if (!level) {
        state.SkipWithError(error.c_str());
        return;
    }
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

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// The level scene drawn offscreen every frame from the start of a race to the player's finish
// (idle player, opponents on the follow steering), with every pickup and the obstacle pack
// placed, and the player's gadgets fired as soon as they are ready.
void BM_RaceRendered(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "2", 1);
    Log log;
    log.SetEchoToStderr(false);
    std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(540, 960, log);
    if (!context) {
        state.SkipWithError("no GL ES 3.0 context can be created");
        return;
    }
    std::unique_ptr<Renderer> renderer = Renderer::Create(log);
    if (!renderer) {
        state.SkipWithError("the renderer cannot be created");
        return;
    }
    std::vector<double> frameMilliseconds;
    for (auto _ : state) {
        World world(Quiet());
        GameScenes::Register(world);
        world.LoadScene(2);
        RenderSystem& rendering = world.GetSystem<RenderSystem>();
        rendering.SetOutput(*renderer, [&context] { return context->Target(); });
        world.Frame();
        for (GameObject* object : world.AllObjects()) {
            if (object->IsTemplate() && object->Name() == "Opponent") {
                object->GetComponent<SpaceAgent>()->heuristicSteering = FollowSteering::Steer;
            }
        }
        RaceManager& race = *world.FindObjectOfType<RaceManager>();
        race.StartRaceFunc();
        GadgetManager* gadgets = world.FindObjectOfType<GadgetManager>();
        GadgetTapper tapper;
        for (int frame = 0; frame < 60 * 90 && !race.finished; ++frame) {
            if (gadgets) tapper.Tap(world, gadgets->gadgetActivateBtn.Get());
            const auto start = std::chrono::steady_clock::now();
            world.Frame();
            renderer->Finish();
            frameMilliseconds.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        rendering.ClearOutput();
    }
    state.counters["frames"] = static_cast<double>(frameMilliseconds.size());
    state.counters["median_ms"] = Percentile(frameMilliseconds, 0.5);
    state.counters["p95_ms"] = Percentile(frameMilliseconds, 0.95);
}
BENCHMARK(BM_RaceRendered)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace starlane
