// Agents: policy inference per decision and training throughput.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/agents/Academy.h"
#include "engine/agents/Agent.h"
#include "engine/agents/DecisionRequester.h"
#include "engine/agents/EvolutionTrainer.h"
#include "engine/agents/Policy.h"
#include "engine/agents/SceneArena.h"
#include "engine/scene/World.h"

namespace starlane {
namespace {

// Times a policy network on its own and inside training. Single decisions, a batch of five and
// sampled choices run on ready-made input with the workspace and buffers built before the timed
// loop, so the figures are mostly inference. The academy benchmark adds the observing and acting
// around a shared policy. The two training benchmarks run whole generations of the evolution
// trainer, first on a hand-written arena and then on scenes of agents, and report agent steps per
// second. Fixed random seeds give every run the same starting weights.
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
        // Shifts one input a little so that successive iterations do not decide on identical
        // observations.
        observation[0] += 1e-3f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PolicyDecide)->Arg(32)->Arg(64)->Arg(128);

// Same loop as the Tanh case, but the observations start at a constant 0.25 instead of random
// draws.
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
    // One flat array holds all five ships: 5 x 55 = 275 floats in, and 5 x 2 = 10 choices out.
    std::vector<float> observations(55 * 5);
    AgentRandom random(3);
    for (float& value : observations) value = random.Normal();
    std::vector<int> choices(10);
    for (auto _ : state) {
        policy.DecideBatch(observations, 5, choices, workspace);
        benchmark::DoNotOptimize(choices.data());
    }
    // Counts ships, not batch calls, so the items per second compare directly with the
    // single-decision benchmark.
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_PolicyDecideBatchOfFive)->Arg(32)->Arg(64);

// The generator lives outside the loop, so its state advances and each iteration samples with
// fresh draws from the same distribution.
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
    // Plays a fixed 200 steps with no early end. The seed sets both the starting offset and any
    // sampled actions, so the same policy and seed replay the same episode.
    EpisodeOutcome RunEpisode(const Policy& policy, std::uint64_t seed, bool sampleActions,
                              ObservationStats& stats) override {
        AgentRandom random(seed);
        std::vector<float> observation(55, 0.0f);
        // Maps a draw from 0..1 to -20..20: 0.75 becomes 0.5, then an offset of 10.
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
            // Choice 1 lowers the offset by 0.5, choice 2 raises it and choice 0 holds. From 10,
            // twenty steps of choice 1 reach zero; even from 20 it takes 40 of the 200 steps.
            const float move = choices[0] == 1 ? 0.5f : choices[0] == 2 ? -0.5f : 0.0f;
            const float before = std::fabs(offset);
            offset -= move;
            // Pays the distance gained, negative when moving away. The terms telescope, so the
            // episode's sum is the starting distance minus the final one: starting at 10 and
            // ending at 0.5 pays 9.5.
            reward += before - std::fabs(offset);
            ++outcome.agentSteps;
        }
        // With a single agent in the arena, the mean over agents is simply its total.
        outcome.meanReward = reward;
        return outcome;
    }

private:
    // Scratch space kept across steps and episodes, so one arena must not run two episodes at
    // once.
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
        // The trainer's count is cumulative, so each generation adds only the difference.
        const std::int64_t before = trainer.AgentSteps();
        trainer.RunGeneration();
        steps += trainer.AgentSteps() - before;
    }
    state.counters["agent_steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TrainingAgentStepsPerCore)->Unit(benchmark::kMillisecond);

// An opponent-shaped agent: 55 observations, two branches of three, no physics behind them.
class ShipShapedAgent : public Agent {
public:
    void Observe(VectorSensor& sensor) override {
        for (int i = 0; i < 55; ++i) sensor.AddObservation(static_cast<float>(i % 7) * 0.25f + drift);
    }
    // Feeds the choices back into the next observations: actions 2 and 0 raise the drift by 0.002,
    // equal actions leave it unchanged.
    void Act(std::span<const float> actions) override { drift += actions[0] * 1e-3f - actions[1] * 1e-3f; }
    float drift = 0.0f;
};

// One academy step of a race's five ships sharing one policy: observe, one batch decision, act.
void BM_AcademyStepFiveShips(benchmark::State& state) {
    WorldSettings settings;
    settings.logToStderr = false;
    World world(settings);
    const auto policy = std::make_shared<const Policy>(ShipPolicy(static_cast<int>(state.range(0))));
    for (int i = 0; i < 5; ++i) {
        GameObject& ship = world.CreateObject("ship");
        // Held inactive while its components are added, so the observation size, branches and
        // policy are all set before the ship goes live.
        ship.SetActive(false);
        BehaviourParameters& parameters = ship.AddComponent<BehaviourParameters>();
        parameters.vectorObservationSize = 55;
        parameters.actionSpec.discreteBranches = {3, 3};
        (void)parameters.SetPolicy(policy);
        ship.AddComponent<DecisionRequester>();
        ship.AddComponent<ShipShapedAgent>();
        ship.SetActive(true);
    }
    Academy& academy = world.GetSystem<Academy>();
    // Steps the academy directly rather than through a world frame, which keeps the rest of the
    // frame out of the timing.
    for (auto _ : state) academy.Step();
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_AcademyStepFiveShips)->Arg(32)->Arg(64);

// A point on a line reaching a target, as a scene arena: a world per episode, the academy, agents.
class LineAgent : public Agent {
public:
    // The target comes from the world's own generator, so that is where the variation between
    // agents arises; all start at position 0.
    void InitialiseAgent() override {
        SetMaxStep(200);
        target = GetWorld().GetRandom().Range(-20.0f, 20.0f);
    }
    void Observe(VectorSensor& sensor) override {
        sensor.AddObservation(position);
        sensor.AddObservation(target);
    }
    void Act(std::span<const float> actions) override {
        const float before = std::fabs(target - position);
        // Actions arrive as floats holding the branch's index: 0 moves down, 2 moves up and 1
        // holds. This order differs from LineArena, where 0 holds.
        position += actions[0] == 0.0f ? -0.5f : actions[0] == 2.0f ? 0.5f : 0.0f;
        AddReward(before - std::fabs(target - position));
    }
    float position = 0.0f;
    float target = 0.0f;
};

// The episode seed is ignored here: each world gets the same eight agents, which differ only in
// the targets they draw.
void BuildLines(World& world, std::uint64_t) {
    for (int i = 0; i < 8; ++i) {
        GameObject& object = world.CreateObject("line");
        object.SetActive(false);
        BehaviourParameters& parameters = object.AddComponent<BehaviourParameters>();
        parameters.behaviourName = "Line";
        // Must equal the number of values LineAgent observes, and together with the single branch
        // of three must match the layout given to the trainer.
        parameters.vectorObservationSize = 2;
        parameters.actionSpec.discreteBranches = {3};
        object.AddComponent<DecisionRequester>();
        object.AddComponent<LineAgent>();
        object.SetActive(true);
    }
}

void BM_SceneTrainingAgentStepsPerCore(benchmark::State& state) {
    EvolutionSettings settings;
    settings.pairsPerGeneration = 8;
    settings.threadCount = 1;
    SceneArenaSettings arena;
    // The same name as the one BuildLines gives its agents; the two need to change together.
    arena.behaviourName = "Line";
    arena.maxFixedSteps = 400;
    EvolutionTrainer trainer(PolicyLayout::Dense(2, {32, 32}, Activation::Tanh, {3}), settings,
                             SceneArena::Factory(BuildLines, arena));
    std::int64_t steps = 0;
    for (auto _ : state) {
        const std::int64_t before = trainer.AgentSteps();
        trainer.RunGeneration();
        steps += trainer.AgentSteps() - before;
    }
    state.counters["agent_steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SceneTrainingAgentStepsPerCore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace starlane
