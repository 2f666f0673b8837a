// What a trainer needs from a place where agents play: run one episode with a given policy.
//
// The trainer gives each worker thread its own arena and hands episodes to whichever thread is
// free, so an episode's outcome must depend only on the policy, the seed and the sampling flag,
// never on what the arena ran before (rebuild or fully reset the world at the start of each).
#pragma once

#include <cstdint>

#include "engine/agents/ObservationStats.h"
#include "engine/agents/Policy.h"

namespace starlane {

struct EpisodeOutcome {
    /// Mean over the arena's agents of the reward each gathered in its episode.
    double meanReward = 0.0;
    /// Decisions taken by all agents together.
    std::int64_t agentSteps = 0;
};

class TrainingArena {
public:
    virtual ~TrainingArena() = default;

    /// Plays one episode of every agent with `policy` (sampled choices when `sampleActions`, else
    /// the most likely ones), seeded by `seed`, and adds every observation the policy was given to
    /// `stats` (sized to the policy's input count).
    virtual EpisodeOutcome RunEpisode(const Policy& policy, std::uint64_t seed, bool sampleActions,
                                      ObservationStats& stats) = 0;
};

}  // namespace starlane
