#include "engine/agents/SceneArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/agents/Academy.h"
#include "engine/agents/Agent.h"
#include "engine/agents/DecisionRequester.h"
#include "engine/agents/PolicyFile.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

// The toy arena: a point on a line that must reach its target. It sees its position and the
// target's (not their difference, which a fresh network would map to a sensible move by symmetry
// alone). One branch: 0 left, 1 stay, 2 right, half a unit a step. Reward: distance gained, +1 on
// arrival, which ends the episode.
class LineAgent : public Agent {
public:
    static constexpr int MaxSteps = 40;
    static constexpr float StepUnits = 0.5f;

    void InitialiseAgent() override {
        SetMaxStep(MaxSteps);
        Place();
    }
    void BeginEpisode() override { Place(); }
    void Observe(VectorSensor& sensor) override {
        sensor.AddObservation(position);
        sensor.AddObservation(target);
    }
    void Act(std::span<const float> actions) override {
        const int choice = static_cast<int>(actions[0]);
        const float before = std::fabs(target - position);
        position += choice == 0 ? -StepUnits : choice == 2 ? StepUnits : 0.0f;
        const float after = std::fabs(target - position);
        AddReward(before - after);
        if (after < 0.3f) {
            AddReward(1.0f);
            ++arrivals;
            EndEpisode();
        }
    }
    void Heuristic(std::span<float> actions) override { actions[0] = target > position ? 2.0f : 0.0f; }

    float position = 0.0f;
    float target = 0.0f;
    int arrivals = 0;

private:
    void Place() {
        // Start and target on the half-unit grid in [-5, 5], 2 to 8 units apart.
        Random& random = GetWorld().GetRandom();
        position = 0.5f * static_cast<float>(random.Range(-10, 11));
        do {
            target = 0.5f * static_cast<float>(random.Range(-10, 11));
        } while (std::fabs(target - position) < 2.0f);
    }
};

constexpr int PointsPerArena = 8;

void BuildLineArena(World& world, std::uint64_t) {
    for (int i = 0; i < PointsPerArena; ++i) {
        GameObject& object = world.CreateObject("point");
        object.SetActive(false);
        BehaviourParameters& parameters = object.AddComponent<BehaviourParameters>();
        parameters.behaviourName = "Line";
        parameters.vectorObservationSize = 2;
        parameters.actionSpec.discreteBranches = {3};
        object.AddComponent<DecisionRequester>();
        object.AddComponent<LineAgent>();
        object.SetActive(true);
    }
}

struct Evaluation {
    int arrivals = 0;
    std::vector<float> rewards;
};

// Plays `steps` fixed steps of a fresh arena with `policy` as the agents' own policy (play mode:
// most likely choices, no trainer involved).
Evaluation Evaluate(const std::shared_ptr<const Policy>& policy, std::uint64_t seed, int steps) {
    WorldSettings settings = SceneArenaSettings::QuietWorld();
    settings.seed = seed;
    World world(settings);
    BuildLineArena(world, seed);
    for (LineAgent* agent : world.FindObjectsOfType<LineAgent>()) {
        EXPECT_EQ(agent->Parameters()->SetPolicy(policy), "");
    }
    world.RunFrames(steps, Time::FixedStepSeconds);
    Evaluation evaluation;
    for (const LineAgent* agent : world.FindObjectsOfType<LineAgent>()) evaluation.arrivals += agent->arrivals;
    for (const CompletedEpisode& episode : world.GetSystem<Academy>().CompletedEpisodes()) {
        evaluation.rewards.push_back(episode.reward);
    }
    return evaluation;
}

TEST(SceneArena, TrainerSolvesTheLineArenaAndTheReloadedModelDecidesAlike) {
    testing::TempFolder folder;
    EvolutionSettings settings;
    settings.pairsPerGeneration = 16;
    settings.noiseDeviation = 0.1f;
    settings.learningRate = 0.05f;
    settings.threadCount = 4;
    settings.seed = 3;
    SceneArenaSettings arena;
    arena.behaviourName = "Line";
    arena.maxFixedSteps = 200;
    EvolutionTrainer trainer(PolicyLayout::Dense(2, {8}, Activation::Tanh, {3}), settings,
                             SceneArena::Factory(BuildLineArena, arena));

    constexpr int EvaluationSteps = 400;  // at least 10 episodes of every point
    const auto untrained = std::make_shared<const Policy>(trainer.CurrentPolicy());
    const Evaluation before = Evaluate(untrained, 77, EvaluationSteps);
    for (int g = 0; g < 40; ++g) trainer.RunGeneration();
    EXPECT_GT(trainer.AgentSteps(), 0);

    const auto trained = std::make_shared<const Policy>(trainer.CurrentPolicy());
    const Evaluation solved = Evaluate(trained, 77, EvaluationSteps);
    // The best policy arrives in at most 16 steps, so 400 steps give each point 25 arrivals or more.
    // An untrained policy leans one way: it reaches the targets on that side only.
    const auto failed = [](const Evaluation& e) {
        return std::count_if(e.rewards.begin(), e.rewards.end(), [](float r) { return r < 1.0f; });
    };
    EXPECT_GE(failed(before), 3);
    EXPECT_LT(before.arrivals, PointsPerArena * 10);
    EXPECT_EQ(failed(solved), 0);
    EXPECT_GE(solved.arrivals, PointsPerArena * 25);

    const std::filesystem::path path = folder / "line.policy";
    ASSERT_EQ(PolicyFile::Write(*trained, path), "");
    PolicyReadResult reloaded = PolicyFile::Read(path, 2, std::vector<int>{3});
    ASSERT_TRUE(reloaded.policy) << reloaded.error;
    const Evaluation again = Evaluate(std::make_shared<const Policy>(std::move(*reloaded.policy)), 77, EvaluationSteps);
    EXPECT_EQ(again.arrivals, solved.arrivals);
    EXPECT_EQ(again.rewards, solved.rewards);
}

TEST(SceneArena, EpisodeOutcomeDependsOnlyOnPolicyAndSeed) {
    SceneArenaSettings settings;
    settings.behaviourName = "Line";
    settings.maxFixedSteps = 200;
    SceneArena arena(BuildLineArena, settings);
    Policy policy(PolicyLayout::Dense(2, {4}, Activation::Tanh, {3}));
    AgentRandom random(1);
    policy.Initialise(random, 1.0f);

    ObservationStats stats(2);
    const EpisodeOutcome first = arena.RunEpisode(policy, 5, true, stats);
    ObservationStats other(2);
    arena.RunEpisode(policy, 6, true, other);
    ObservationStats repeatStats(2);
    const EpisodeOutcome repeat = arena.RunEpisode(policy, 5, true, repeatStats);
    EXPECT_EQ(first.meanReward, repeat.meanReward);
    EXPECT_EQ(first.agentSteps, repeat.agentSteps);
    EXPECT_EQ(stats.Count(), repeatStats.Count());
    EXPECT_GT(first.agentSteps, 0);
    // Every decision of the trained behaviour was recorded for the input normalisation.
    EXPECT_EQ(stats.Count(), static_cast<double>(first.agentSteps));
}

}  // namespace
}  // namespace starlane
