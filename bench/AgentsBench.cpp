// Agents: policy inference per decision and training throughput.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/agents/EvolutionTrainer.h"
#include "engine/agents/Policy.h"

namespace starlane {
namespace {

Policy ShipPolicy(int hidden, Activation activation = Activation::Tanh) {
    Policy policy(PolicyLayout::Dense(55, {hidden, hidden}, activation, {3, 3}));
    AgentRandom random(1);
    policy.Initialise(random, 1.0f);
    return policy;
}

// One decision of an opponent ship: 55 observations, two branches of three.
void BM_PolicyDecide(benchmark::State& state) {
    const Policy policy = ShipPolicy(static_cast<int>(state.range(0)));
    PolicyWorkspace workspace;
    std::vector<float> observation(55);
    AgentRandom random(2);
    for (float& value : observation) value = random.Normal();
    int choices[2] = {};
    for (auto _ : state) {
        policy.Decide(observation, choices, workspace);
        benchmark::DoNotOptimize(choices);
        observation[0] += 1e-3f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PolicyDecide)->Arg(32)->Arg(64)->Arg(128);

void BM_PolicyDecideRelu(benchmark::State& state) {
    const Policy policy = ShipPolicy(static_cast<int>(state.range(0)), Activation::Relu);
    PolicyWorkspace workspace;
    std::vector<float> observation(55, 0.25f);
    int choices[2] = {};
    for (auto _ : state) {
        policy.Decide(observation, choices, workspace);
        benchmark::DoNotOptimize(choices);
        observation[0] += 1e-3f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PolicyDecideRelu)->Arg(32)->Arg(64);

// The five ships of a race decided in one batch call.
void BM_PolicyDecideBatchOfFive(benchmark::State& state) {
    const Policy policy = ShipPolicy(static_cast<int>(state.range(0)));
    PolicyWorkspace workspace;
    std::vector<float> observations(55 * 5);
    AgentRandom random(3);
    for (float& value : observations) value = random.Normal();
    std::vector<int> choices(10);
    for (auto _ : state) {
        policy.DecideBatch(observations, 5, choices, workspace);
        benchmark::DoNotOptimize(choices.data());
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_PolicyDecideBatchOfFive)->Arg(32)->Arg(64);

void BM_PolicySample(benchmark::State& state) {
    const Policy policy = ShipPolicy(32);
    PolicyWorkspace workspace;
    std::vector<float> observation(55, 0.5f);
    AgentRandom random(4);
    int choices[2] = {};
    for (auto _ : state) {
        policy.Sample(observation, choices, random, workspace);
        benchmark::DoNotOptimize(choices);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PolicySample);

// A point on a line that must reach its target: the cheapest arena, so the figure is the
// trainer's own cost per agent step (noise, inference, update) with the ship's input size.
class LineArena : public TrainingArena {
public:
    EpisodeOutcome RunEpisode(const Policy& policy, std::uint64_t seed, bool sampleActions,
                              ObservationStats& stats) override {
        AgentRandom random(seed);
        std::vector<float> observation(55, 0.0f);
        float offset = (random.Uniform01() * 2.0f - 1.0f) * 20.0f;
        double reward = 0.0;
        int choices[2] = {};
        EpisodeOutcome outcome;
        for (int step = 0; step < 200; ++step) {
            observation[0] = offset;
            stats.Add(observation);
            if (sampleActions) {
                policy.Sample(observation, choices, random, workspace);
            } else {
                policy.Decide(observation, choices, workspace);
            }
            const float move = choices[0] == 1 ? 0.5f : choices[0] == 2 ? -0.5f : 0.0f;
            const float before = std::fabs(offset);
            offset -= move;
            reward += before - std::fabs(offset);
            ++outcome.agentSteps;
        }
        outcome.meanReward = reward;
        return outcome;
    }

private:
    PolicyWorkspace workspace;
};

void BM_TrainingAgentStepsPerCore(benchmark::State& state) {
    EvolutionSettings settings;
    settings.pairsPerGeneration = 16;
    settings.threadCount = 1;
    EvolutionTrainer trainer(PolicyLayout::Dense(55, {32, 32}, Activation::Tanh, {3, 3}), settings,
                             [](int) { return std::make_unique<LineArena>(); });
    std::int64_t steps = 0;
    for (auto _ : state) {
        const std::int64_t before = trainer.AgentSteps();
        trainer.RunGeneration();
        steps += trainer.AgentSteps() - before;
    }
    state.counters["agent_steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TrainingAgentStepsPerCore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace starlane
