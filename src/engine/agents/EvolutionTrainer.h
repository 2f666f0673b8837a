// Trains a policy by evolution strategies: each generation evaluates pairs of mirrored random
// perturbations of the weights (theta + sigma * eps and theta - sigma * eps) for one episode each,
// ranks the episode rewards, and moves the weights along the rank-weighted noise with Adam.
//
// Determinism: the noise of pair p in generation g, the episode seed of that pair and the sampling
// generator all derive from the seed, g and p only, and the results are combined in pair order,
// so a run repeats exactly for a seed whatever the thread count. A checkpoint holds the whole
// state: a run resumed from it continues exactly as the run that wrote it would have.
//
// Traps:
// - The worker threads are made once, by the constructor, and kept for every generation; the
//   arena factory is called once per worker, from the constructor, and each arena is used by its
//   own worker only. Episodes are handed out one by one to whichever worker is free, and a
//   generation ends when its last episode does (the update needs every reward). Arenas must satisfy TrainingArena's
//   contract (outcome depends on the policy and seed alone) or the run stops repeating.
// - Inputs are normalised from the observations seen so far (mean and deviation per input); the
//   saved model carries that normalisation, so it decides on raw observations.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/agents/LearningCurve.h"
#include "engine/agents/ObservationStats.h"
#include "engine/agents/Policy.h"
#include "engine/agents/TrainingArena.h"
#include "engine/core/WorkerPool.h"

namespace starlane {

struct EvolutionSettings {
    /// Mirrored pairs per generation; the population is twice this.
    int pairsPerGeneration = 16;
    /// Deviation of the weight noise.
    float noiseDeviation = 0.05f;
    /// Adam step size.
    float learningRate = 0.02f;
    /// Adam moment decay rates.
    float adamBeta1 = 0.9f;
    float adamBeta2 = 0.999f;
    /// Pull of every weight toward 0 per step, relative to the gradient (keeps weights small).
    float weightDecay = 0.005f;
    /// Worker threads, each with its own arena.
    int threadCount = 1;
    /// Seed of the initial weights, the noise, the episodes and the sampling.
    std::uint64_t seed = 1;
    /// Episodes pick choices by sampling the softmax (true) or the most likely choice (false).
    bool sampleActions = false;
    /// Normalise inputs by the observations seen so far.
    bool normaliseObservations = true;
    /// Floor of the deviation an input is divided by, so that near-constant inputs stay bounded.
    float minimumDeviation = 0.1f;
};

/// Where a training run writes; an empty path skips that output.
struct TrainingOutputs {
    std::filesystem::path model;
    std::filesystem::path curveCsv;
    std::filesystem::path curvePng;
    std::filesystem::path checkpoint;
    /// Checkpoint, model and curve are rewritten every this many generations and at the end.
    int saveEveryGenerations = 10;
    /// Progress bar stream; null for none.
    std::FILE* progress = stderr;
};

/// Makes the arena of worker `workerIndex` (0 .. threadCount - 1).
using ArenaFactory = std::function<std::unique_ptr<TrainingArena>(int workerIndex)>;

class EvolutionTrainer {
public:
    static constexpr char CheckpointMagic[9] = "SLESCKPT";
    static constexpr std::uint32_t CheckpointVersion = 1;

    /// A trainer for a fresh policy of `layout` (valid), initialised from the seed.
    EvolutionTrainer(PolicyLayout layout, EvolutionSettings settings, const ArenaFactory& makeArena);
    ~EvolutionTrainer();
    EvolutionTrainer(const EvolutionTrainer&) = delete;
    EvolutionTrainer& operator=(const EvolutionTrainer&) = delete;

    /// Runs one generation: evaluates the population and updates the policy.
    void RunGeneration();
    /// Runs generations until `totalGenerations` are done (counting those of a resumed run),
    /// drawing the progress bar and writing the outputs. Returns the first write error, empty if
    /// none (training goes on after a failed write).
    std::string Train(int totalGenerations, const TrainingOutputs& outputs);

    /// The current policy, with its input normalisation.
    const Policy& CurrentPolicy() const { return policy; }
    /// Generations finished.
    int Generation() const { return generation; }
    /// Agent decisions taken so far.
    std::int64_t AgentSteps() const { return agentSteps; }
    /// One row per finished generation.
    const LearningCurve& Curve() const { return curve; }
    const EvolutionSettings& Settings() const { return settings; }
    /// Share of the workers' time spent waiting for a generation's last episodes, over every
    /// generation so far, in [0, 1].
    double IdleShare() const { return pool.IdleShare(); }

    /// Writes the whole training state; returns an error text, empty on success.
    std::string SaveCheckpoint(const std::filesystem::path& path) const;
    /// Restores the training state from a checkpoint written for the same layout. On any error
    /// (named in the returned text) the trainer is left as it was.
    std::string LoadCheckpoint(const std::filesystem::path& path);

private:
    void FillNoise(int pair, std::vector<float>& noise) const;
    std::uint64_t EpisodeSeed(int pair) const;
    void UpdateNormalisation();

    // What a worker keeps between its episodes: the candidate being evaluated and the noise of
    // the pair (of that generation) it was made for.
    struct WorkerScratch {
        std::optional<Policy> member;
        std::vector<float> noise;
        int noisePair = -1;
        int noiseGeneration = -1;
    };

    EvolutionSettings settings;
    Policy policy;
    WorkerPool pool;
    std::vector<WorkerScratch> workers;
    std::vector<std::unique_ptr<TrainingArena>> arenas;
    std::vector<float> adamFirst;
    std::vector<float> adamSecond;
    std::int64_t adamSteps = 0;
    ObservationStats stats;
    LearningCurve curve;
    int generation = 0;
    std::int64_t agentSteps = 0;
    double elapsedSeconds = 0.0;
};

}  // namespace starlane
