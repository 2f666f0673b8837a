// Six ships flying the first track: the cost of one fixed step (decisions, flight model, physics,
// contacts) per ship.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/agents/Academy.h"
#include "engine/agents/AgentRandom.h"
#include "engine/agents/BehaviourParameters.h"
#include "engine/agents/Policy.h"
#include "engine/agents/PolicyLayout.h"
#include "engine/scene/World.h"
#include "game/content/ShipTemplates.h"
#include "game/content/TrackScene.h"
#include "game/race/SpaceArea.h"
#include "game/ships/FollowSteering.h"
#include "game/ships/SpaceAgent.h"

namespace starlane {
namespace {

WorldSettings Quiet() {
    WorldSettings settings;
    settings.logToStderr = false;
    return settings;
}

// The first track as its scene (gates built); no area when the level file does not load.
TrackScene LoadFirstTrack(World& world, std::string& error) {
    std::optional<LevelData> level = LevelData::Load(std::string(STARLANE_ASSETS_DIR) + "/levels/level1.json", error);
    if (!level) return {};
    TrackScene scene = TrackScene::Build(world, *level);
    world.Frame();
    return scene;
}

void BM_SixShipsFixedStep(benchmark::State& state) {
    World world(Quiet());
    std::string error;
    TrackScene scene = LoadFirstTrack(world, error);
    if (!scene.area) {
        state.SkipWithError(error.c_str());
        return;
    }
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
    state.counters["us_per_ship_step"] =
        nanoseconds / static_cast<double>(steps) / 1000.0 / static_cast<double>(ships.size());
}
BENCHMARK(BM_SixShipsFixedStep)->Unit(benchmark::kMicrosecond);

// One academy step of five opponents on the first track: each observes 55 floats (13 sphere
// casts of 250 units among the track's walls, gates and rocks), one batch decision with a 32-32
// policy, then each acts. The physics step is not included.
void BM_FiveOpponentsDecisionStep(benchmark::State& state) {
    World world(Quiet());
    std::string error;
    TrackScene scene = LoadFirstTrack(world, error);
    if (!scene.area) {
        state.SkipWithError(error.c_str());
        return;
    }
    GameObject& shipTemplate = ShipTemplates::MakeOpponent(world);
    auto policy = std::make_shared<Policy>(
        PolicyLayout::Dense(ShipTemplates::ObservationCount, {32, 32}, Activation::Tanh, {3, 3}));
    AgentRandom random(7);
    policy->Initialise(random);
    shipTemplate.GetComponent<BehaviourParameters>()->SetPolicy(policy);
    for (int i = 0; i < 5; ++i) {
        GameObject& ship =
            world.Instantiate(shipTemplate, scene.area->startPositions[static_cast<std::size_t>(i)]->Position(),
                              Math::Identity(), &scene.area->GetTransform());
        ship.GetComponent<SpaceAgent>()->ThawAgent();
    }
    world.Frame(Time::FixedStepSeconds);
    Academy& academy = world.GetSystem<Academy>();
    double nanoseconds = 0.0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        academy.FixedStep();
        nanoseconds += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters["us_per_step"] = nanoseconds / static_cast<double>(state.iterations()) / 1000.0;
}
BENCHMARK(BM_FiveOpponentsDecisionStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace starlane
