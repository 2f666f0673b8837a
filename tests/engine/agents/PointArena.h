// Toy arena for the trainer tests: points on a plane that must reach their targets. Each point
// has two branches of three choices (0 stay, 1 plus, 2 minus: the ships' encoding), one per axis,
// and sees its offset to the target. Reward: the distance gained each step, +1 on arrival.
#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "engine/agents/AgentRandom.h"
#include "engine/agents/TrainingArena.h"

namespace starlane::test {

// Play is static and keeps all its state in locals, so the tests can score a policy without an
// arena object, and RunEpisode merely wraps it for the trainer.
class PointArena : public TrainingArena {
public:
    static constexpr int PointCount = 4;
    // An axis offset is at most 5, or 10 moves of 0.5, so 30 steps leave ample room to arrive.
    static constexpr int MaxSteps = 30;
    static constexpr float StepUnits = 0.5f;
    // Moves of 0.5 can bring each axis within 0.25 of zero, a distance of at most about 0.35, so
    // every target can be reached.
    static constexpr float ArrivalRadius = 0.5f;
    static constexpr float TargetRange = 5.0f;

    struct Episode {
        double meanReward = 0.0;
        int arrivals = 0;
        std::int64_t steps = 0;
    };

    // The seed fixes the starting offsets and, when actions are sampled, the choices too, as both
    // draw from one generator. Stats may be null; otherwise each observation of a point still
    // under way is added.
    static Episode Play(const Policy& policy, std::uint64_t seed, bool sampleActions, ObservationStats* stats) {
        AgentRandom random(seed);
        std::array<std::array<float, 2>, PointCount> offset{};
        std::array<double, PointCount> reward{};
        std::array<bool, PointCount> done{};
        for (auto& o : offset) {
            for (float& axis : o) axis = (random.Uniform01() * 2.0f - 1.0f) * TargetRange;
        }
        PolicyWorkspace workspace;
        std::vector<float> observations;
        std::vector<int> choices;
        std::vector<int> active;
        Episode episode;
        for (int step = 0; step < MaxSteps; ++step) {
            observations.clear();
            active.clear();
            for (int p = 0; p < PointCount; ++p) {
                // Arrived points leave the batch, so a batch index is not a point index; the
                // active list maps one to the other.
                if (done[p]) continue;
                active.push_back(p);
                observations.insert(observations.end(), offset[p].begin(), offset[p].end());
                if (stats != nullptr) stats->Add(offset[p]);
            }
            if (active.empty()) break;
            const int count = static_cast<int>(active.size());
            // Two choices per active point, stored in pairs: batch entry 1 owns slots 2 and 3.
            choices.assign(active.size() * 2, 0);
            if (sampleActions) {
                policy.SampleBatch(observations, count, choices, random, workspace);
            } else {
                policy.DecideBatch(observations, count, choices, workspace);
            }
            for (int a = 0; a < count; ++a) {
                const int p = active[static_cast<std::size_t>(a)];
                const float before = std::hypot(offset[p][0], offset[p][1]);
                for (int axis = 0; axis < 2; ++axis) {
                    const int choice = choices[static_cast<std::size_t>(a * 2 + axis)];
                    const float move = choice == 1 ? StepUnits : choice == 2 ? -StepUnits : 0.0f;
                    // The offset is target minus position, so a plus move lowers it.
                    offset[p][axis] -= move;
                }
                const float after = std::hypot(offset[p][0], offset[p][1]);
                // From offset (3, 4), choices 1 and 1 lead to (2.5, 3.5): the distance falls from
                // 5 to about 4.30 and earns 0.70. Over an episode the gains add up to start
                // distance minus end distance, so wandering back and forth earns nothing.
                reward[p] += before - after;
                // Counted per point, not per round, so an episode has at most 120 steps.
                ++episode.steps;
                if (after < ArrivalRadius) {
                    reward[p] += 1.0;
                    done[p] = true;
                    ++episode.arrivals;
                }
            }
        }
        // Averaged over all points, including those that never arrived.
        for (double r : reward) episode.meanReward += r / PointCount;
        return episode;
    }

    EpisodeOutcome RunEpisode(const Policy& policy, std::uint64_t seed, bool sampleActions,
                              ObservationStats& stats) override {
        const Episode episode = Play(policy, seed, sampleActions, &stats);
        return {episode.meanReward, episode.steps};
    }
};

}  // namespace starlane::test
