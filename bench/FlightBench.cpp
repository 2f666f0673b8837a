// Six ships flying the first track: the cost of one fixed step (decisions, flight model, physics,
// contacts) per ship.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/agents/BehaviourParameters.h"
#include "engine/scene/World.h"
#include "game/content/ShipTemplates.h"
#include "game/content/TrackScene.h"
#include "game/core/SceneIndex.h"
#include "game/race/SpaceArea.h"
#include "game/ships/FollowSteering.h"
#include "game/ships/SpaceAgent.h"

namespace starlane {
namespace {

void BM_SixShipsFixedStep(benchmark::State& state) {
    std::string error;
    std::optional<LevelData> level = LevelData::Load(std::string(STARLANE_ASSETS_DIR) + "/levels/level1.json", error);
    if (!level) {
        state.SkipWithError(error.c_str());
        return;
    }
    WorldSettings settings;
    settings.logToStderr = false;
    World world(settings);
    TrackScene scene;
    world.Scenes().Register(SceneIndex::OfLevel(1), "level", [&](World& w) { scene = TrackScene::Build(w, *level); });
    world.LoadScene(SceneIndex::OfLevel(1));
    world.Frame();
    GameObject& shipTemplate = ShipTemplates::MakeOpponent(world);
    shipTemplate.GetComponent<BehaviourParameters>()->behaviourType = BehaviourType::HeuristicOnly;
    shipTemplate.GetComponent<SpaceAgent>()->heuristicSteering = FollowSteering::Steer;
    std::vector<Ref<GameObject>> models = ShipTemplates::MakeModels(world);
    std::vector<SpaceAgent*> ships;
    for (std::size_t i = 0; i < scene.area->startPositions.size(); ++i) {
        shipTemplate.GetComponent<SpaceAgent>()->meshObject = models[i];
        GameObject& ship = world.Instantiate(shipTemplate, scene.area->startPositions[i]->Position(), Math::Identity(),
                                             &scene.area->GetTransform());
        ships.push_back(ship.GetComponent<SpaceAgent>());
    }
    for (SpaceAgent* ship : ships) ship->ThawAgent();
    double nanoseconds = 0.0;
    long long steps = 0;
    for (auto _ : state) {
        // One frame of one fixed step; a fresh race once the field is past the finish.
        auto begin = std::chrono::steady_clock::now();
        world.Frame(Time::FixedStepSeconds);
        nanoseconds += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
        ++steps;
        if (ships.front()->GetTransform().Position().z > 5900.0f) {
            for (std::size_t i = 0; i < ships.size(); ++i) {
                ships[i]->GetTransform().SetPosition(scene.area->startPositions[i]->Position());
                ships[i]->NextCheckpointIndex = 0;
            }
        }
    }
    state.counters["us_per_step"] = nanoseconds / static_cast<double>(steps) / 1000.0;
    state.counters["us_per_ship_step"] = nanoseconds / static_cast<double>(steps) / 1000.0 / static_cast<double>(ships.size());
}
BENCHMARK(BM_SixShipsFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace starlane
