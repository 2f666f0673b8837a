// Training the opponents: agent steps per second through the training track (one core and all
// cores), and the cost of one opponent decision (13 rays observed, inferred, acted).
#include <benchmark/benchmark.h>

#include <thread>

#include "ShippedTraining.h"
#include "engine/agents/BehaviourParameters.h"
#include "engine/agents/Policy.h"
#include "engine/agents/VectorSensor.h"
#include "engine/scene/World.h"
#include "game/ships/SpaceAgent.h"

namespace starlane {
namespace {

// One generation of the shipped training set-up (16 pairs, 1500-step episodes, 16-16 policy) on
// range(0) threads; the counters are agent steps per wall second (in all and per core) and the
// share of the workers' time spent waiting for a generation's last episodes.
void BM_TrainingGeneration(benchmark::State& state) {
    std::optional<LevelData> level = ShippedTraining::Level(state);
    if (!level) return;
    std::unique_ptr<EvolutionTrainer> trainer = ShippedTraining::Trainer(*level, static_cast<int>(state.range(0)));
    double seconds = 0.0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        const ShippedTraining::Generation generation = ShippedTraining::Run(*trainer);
        seconds += generation.wallSeconds;
        steps += generation.agentSteps;
    }
    state.counters["agent_steps_per_s"] = static_cast<double>(steps) / seconds;
    state.counters["per_core"] = static_cast<double>(steps) / seconds / static_cast<double>(state.range(0));
    state.counters["idle"] = trainer->IdleShare();
}
BENCHMARK(BM_TrainingGeneration)
    ->Arg(1)
    ->Arg(2)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

// The training track with its opponents and the shipped policy; `ready` is false (and the
// benchmark skipped) when either is missing.
struct OpponentOnTrack {
    explicit OpponentOnTrack(benchmark::State& state) : world(Settings()) {
        std::optional<LevelData> level = ShippedTraining::Level(state);
        if (!level) return;
        ships = TrainingTrack::Build(world, *level);
        policy = ShipTemplates::MakeOpponent(world).GetComponent<BehaviourParameters>()->GetPolicy();
        ready = !ships.empty() && policy;
        if (!ready) state.SkipWithError("no training track or no shipped policy");
    }
    static WorldSettings Settings() {
        WorldSettings settings;
        settings.logToStderr = false;
        return settings;
    }
    World world;
    std::vector<Ref<SpaceAgent>> ships;
    std::shared_ptr<const Policy> policy;
    bool ready = false;
};

// One opponent decision on the training track: the 55 observations (13 sphere casts), the
// shipped policy's choice, and the action hook.
void BM_OpponentDecision(benchmark::State& state) {
    OpponentOnTrack scene(state);
    if (!scene.ready) return;
    std::vector<Ref<SpaceAgent>>& ships = scene.ships;
    std::shared_ptr<const Policy>& policy = scene.policy;
    SpaceAgent& ship = *ships.front();
    VectorSensor sensor;
    std::vector<int> choices(2);
    PolicyWorkspace workspace;
    for (auto _ : state) {
        sensor.Clear();
        ship.Observe(sensor);
        policy->Decide(sensor.Values(), choices, workspace);
        const float actions[2] = {static_cast<float>(choices[0]), static_cast<float>(choices[1])};
        ship.Act(actions);
        benchmark::DoNotOptimize(ship.moveVector);
    }
}
BENCHMARK(BM_OpponentDecision);

// The shipped policy's inference alone, on one observation of the training track.
void BM_OpponentInference(benchmark::State& state) {
    OpponentOnTrack scene(state);
    if (!scene.ready) return;
    std::vector<Ref<SpaceAgent>>& ships = scene.ships;
    std::shared_ptr<const Policy>& policy = scene.policy;
    VectorSensor sensor;
    ships.front()->Observe(sensor);
    std::vector<int> choices(2);
    PolicyWorkspace workspace;
    for (auto _ : state) {
        policy->Decide(sensor.Values(), choices, workspace);
        benchmark::DoNotOptimize(choices.data());
    }
}
BENCHMARK(BM_OpponentInference);

}  // namespace
}  // namespace starlane
