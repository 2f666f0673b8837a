// A training arena made of scene worlds: each episode builds a fresh world with the caller's
// function, lets the agents of one behaviour decide with the trainer's policy, and steps the world
// until every one of them has ended an episode (or a step limit is reached). The agents waited
// for are those of the behaviour that the builder made (active or not); agents made later take
// part but are not waited for.
//
// Building the world anew for every episode is what makes an episode's outcome depend only on the
// policy and the seed (TrainingArena's contract), whichever worker thread runs it.
//
// Fitness of an episode: the mean, over the behaviour's agents, of the reward of each agent's
// first completed episode; an agent that has not completed one (still running at the limit, or
// disabled) counts with the reward it has gathered so far.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/agents/EvolutionTrainer.h"
#include "engine/agents/TrainingArena.h"
#include "engine/scene/World.h"

namespace starlane {

/// Fills a fresh world with a training arena (its agents, their BehaviourParameters and
/// DecisionRequesters); `seed` is also the world's seed.
using ArenaBuilder = std::function<void(World& world, std::uint64_t seed)>;

struct SceneArenaSettings {
    /// The behaviour being trained.
    std::string behaviourName;
    /// Fixed steps after which an episode's world is stopped in any case.
    int maxFixedSteps = 20000;
    /// Settings of every episode's world (the seed is replaced by the episode's).
    WorldSettings world = QuietWorld();

    static WorldSettings QuietWorld() {
        WorldSettings quiet;
        quiet.logToStderr = false;
        return quiet;
    }
};

class SceneArena : public TrainingArena {
public:
    SceneArena(ArenaBuilder build, SceneArenaSettings settings);

    EpisodeOutcome RunEpisode(const Policy& policy, std::uint64_t seed, bool sampleActions,
                              ObservationStats& stats) override;

    /// A factory for EvolutionTrainer: one SceneArena per worker thread.
    static ArenaFactory Factory(ArenaBuilder build, SceneArenaSettings settings);

private:
    ArenaBuilder build;
    SceneArenaSettings settings;
};

}  // namespace starlane
