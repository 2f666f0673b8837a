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

// A small untrained policy with `inputs` inputs and one branch of three.
Policy RandomPolicy(int inputs) {
    Policy policy(PolicyLayout::Dense(inputs, {4}, Activation::Tanh, {3}));
    AgentRandom random(1);
    policy.Initialise(random, 1.0f);
    return policy;
}

TEST(SceneArena, EpisodeOutcomeDependsOnlyOnPolicyAndSeed) {
    SceneArenaSettings settings;
    settings.behaviourName = "Line";
    settings.maxFixedSteps = 200;
    SceneArena arena(BuildLineArena, settings);
    const Policy policy = RandomPolicy(2);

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

// An agent that ends its first episode after `endAfter` actions (never when 0), and whose object
// is destroyed after `destroyAfter` actions (never when 0); it counts its actions in `acted`,
// which outlives the episode's world.
class TimedAgent : public Agent {
public:
    void Observe(VectorSensor& sensor) override { sensor.AddObservation(0.0f); }
    void Act(std::span<const float>) override {
        ++*acted;
        if (*acted == endAfter) EndEpisode();
        if (*acted == destroyAfter) GetWorld().Destroy(GetGameObject());
    }
    int endAfter = 0;
    int destroyAfter = 0;
    int* acted = nullptr;
};

struct Timed {
    std::string behaviour;
    int endAfter;
    int destroyAfter;
    bool active;
};

struct StopCase {
    const char* name;
    std::vector<Timed> agents;
    int stopsAtStep;
};

// The episode stops at the first stop test (every 8 steps) after every agent of the trained
// behaviour the builder made has ended an episode; agents of other behaviours are not waited for,
// a trainee that never ends (or is inactive) keeps the world running to the limit, one whose
// object is gone is not waited for.
TEST(SceneArena, StopsOnceEveryTraineeHasEndedAnEpisode) {
    const StopCase cases[] = {
        {"both end", {{"Line", 10, 0, true}, {"Line", 21, 0, true}}, 24},
        {"one never ends", {{"Line", 10, 0, true}, {"Line", 0, 0, true}}, 200},
        {"another behaviour is not waited for", {{"Line", 10, 0, true}, {"Other", 0, 0, true}}, 16},
        {"an inactive trainee holds it", {{"Line", 10, 0, true}, {"Line", 0, 0, false}}, 200},
        {"a destroyed trainee does not", {{"Line", 10, 0, true}, {"Line", 0, 30, true}}, 32},
    };
    for (const StopCase& c : cases) {
        SceneArenaSettings settings;
        settings.behaviourName = "Line";
        settings.maxFixedSteps = 200;
        std::vector<int> acted(c.agents.size(), 0);
        const auto build = [&](World& world, std::uint64_t) {
            for (std::size_t i = 0; i < c.agents.size(); ++i) {
                const Timed& timed = c.agents[i];
                GameObject& object = world.CreateObject("timed");
                object.SetActive(false);
                BehaviourParameters& parameters = object.AddComponent<BehaviourParameters>();
                parameters.behaviourName = timed.behaviour;
                parameters.vectorObservationSize = 1;
                parameters.actionSpec.discreteBranches = {3};
                object.AddComponent<DecisionRequester>();
                TimedAgent& agent = object.AddComponent<TimedAgent>();
                agent.endAfter = timed.endAfter;
                agent.destroyAfter = timed.destroyAfter;
                agent.acted = &acted[i];
                object.SetActive(timed.active);
            }
        };
        SceneArena arena(build, settings);
        const Policy policy = RandomPolicy(1);
        ObservationStats stats(1);
        const EpisodeOutcome outcome = arena.RunEpisode(policy, 5, false, stats);
        // The first agent is always an active trainee that lives to the end: it acts once a step.
        EXPECT_EQ(acted[0], c.stopsAtStep) << c.name;
        long long traineeActions = 0;
        for (std::size_t i = 0; i < c.agents.size(); ++i)
            if (c.agents[i].behaviour == "Line") traineeActions += acted[i];
        EXPECT_EQ(outcome.agentSteps, traineeActions) << c.name;
    }
}

}  // namespace
}  // namespace starlane
