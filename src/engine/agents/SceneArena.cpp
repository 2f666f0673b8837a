/*
 * Plays one training episode in a world of its own and reduces it to a mean reward and a step
 * count. The world's Academy links the parts: it is given the policy, sampler and recorder before
 * the builder runs, collects completed episodes while the world is stepped, and is read
 * afterwards.
 */
#include "engine/agents/SceneArena.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/agents/Academy.h"
#include "engine/agents/Agent.h"
#include "engine/scene/Ref.h"

namespace starlane {

namespace {
// How often the stop test runs; the fitness reads each agent's first episode, so testing a few
// steps late changes nothing but the steps spent.
constexpr int StopTestEverySteps = 8;
constexpr std::uint64_t SamplerStream = 0x73616d706cULL;
}  // namespace

SceneArena::SceneArena(ArenaBuilder builder, SceneArenaSettings settingsIn)
    : build(std::move(builder)), settings(std::move(settingsIn)) {}

EpisodeOutcome SceneArena::RunEpisode(const Policy& policy, std::uint64_t seed, bool sampleActions,
                                      ObservationStats& stats) {
    WorldSettings worldSettings = settings.world;
    worldSettings.seed = seed;
    World world(worldSettings);
    Academy& academy = world.GetSystem<Academy>();
    // The sampler is seeded from the episode's seed alone, so the same seed repeats the same
    // draws.
    AgentRandom sampler(AgentRandom::Mix(seed, SamplerStream));
    academy.SetTrainingPolicy(settings.behaviourName, &policy);
    academy.SetSampler(sampleActions ? &sampler : nullptr);
    academy.SetObservationRecorder(&stats);
    build(world, seed);

    // The trainees are the behaviour's agents the builder made, found once: scanning the world's
    // objects at every stop test cost more than the test itself.
    std::vector<Ref<Agent>> trainees;
    for (Agent* agent : world.FindObjectsOfType<Agent>(true)) {
        const BehaviourParameters* parameters = agent->Parameters();
        if (parameters != nullptr && parameters->behaviourName == settings.behaviourName) trainees.emplace_back(agent);
    }
    for (int step = 1; step <= settings.maxFixedSteps; ++step) {
        world.Frame(Time::FixedStepSeconds);
        if (step % StopTestEverySteps != 0) continue;
        bool allDone = true;
        // A trainee destroyed during the run counts as done, since its Ref tests false; with no
        // trainees the run stops at step 8.
        for (const Ref<Agent>& agent : trainees) allDone = allDone && (!agent || agent->CompletedEpisodes() >= 1);
        if (allDone) break;
    }

    EpisodeOutcome outcome;
    std::vector<const Agent*> agents;
    for (const Ref<Agent>& agent : trainees)
        if (agent) agents.push_back(agent.Get());
    // Destroyed trainees are left out of both the sum and the divisor. If none is left, the loop
    // does not run and nothing is divided by zero.
    for (const Agent* agent : agents) {
        double reward = agent->CumulativeReward();
        for (const CompletedEpisode& episode : academy.CompletedEpisodes()) {
            if (episode.agent.Get() == agent) {
                reward = episode.reward;
                break;
            }
        }
        outcome.meanReward += reward / static_cast<double>(agents.size());
    }
    outcome.agentSteps = academy.TrainingAgentSteps();
    // The sampler was declared after the world and so is destroyed before it; clearing the
    // pointers keeps the academy from holding a dangling one during teardown.
    academy.SetTrainingPolicy({}, nullptr);
    academy.SetSampler(nullptr);
    academy.SetObservationRecorder(nullptr);
    return outcome;
}

ArenaFactory SceneArena::Factory(ArenaBuilder build, SceneArenaSettings settings) {
    // The lambda keeps its own builder and settings and copies them into each arena, ignoring the
    // int argument. Anything the builder captured by reference is still shared between arenas.
    return [build = std::move(build), settings = std::move(settings)](int) {
        return std::make_unique<SceneArena>(build, settings);
    };
}

}  // namespace starlane
