// `starlane train`: trains the opponents' policy on the training track with evolution strategies.
//
// Every evaluation is one episode of TrainingRun::episodeSteps fixed steps in a fresh world of the
// training track with five opponents; the fitness is their mean reward. The model is written to
// --out, the learning curve beside it (<stem>.curve.csv and <stem>.curve.png) and a checkpoint
// (<stem>.ckpt) from which --resume continues exactly.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "engine/agents/PolicyLayout.h"

namespace starlane {

struct TrainingRun {
    /// The model file; the curve and the checkpoint are written beside it.
    std::filesystem::path out = "opponent.policy";
    /// One training track for every episode; empty: a generated track per episode.
    std::filesystem::path levelFile;
    /// Agent decisions to train for (rounded up to whole generations).
    std::int64_t steps = 30'000'000;
    /// Worker threads, one world each.
    int workers = 1;
    std::uint64_t seed = 1;
    /// A checkpoint to continue from; empty: from scratch.
    std::filesystem::path resume;
    /// Fixed steps of one evaluation episode (0.02 s each).
    int episodeSteps = 1500;
    /// Mirrored pairs of candidates per generation.
    int pairsPerGeneration = 16;
    /// Hidden layer widths of the policy (tanh).
    std::vector<int> hidden = {16, 16};
    /// Progress bar stream; null for none.
    std::FILE* progress = stderr;

    /// The policy's layout: 55 inputs, the hidden layers, two branches of three.
    PolicyLayout Layout() const;
    /// Agent decisions in one generation (all candidates, all ships, whole episodes).
    std::int64_t StepsPerGeneration() const;
    /// Generations that cover `steps`.
    int Generations() const;
};

struct TrainingResult {
    int generations = 0;
    std::int64_t agentSteps = 0;
    /// Mean episode reward of the first and the last generation of this run.
    double firstMeanReward = 0.0;
    double lastMeanReward = 0.0;
    double seconds = 0.0;
    /// Share of the workers' time spent waiting for the last episodes of a generation.
    double idleShare = 0.0;
};

/// The outputs of a run with model `out`: the curve and checkpoint paths beside it.
std::filesystem::path CurveCsvPath(const std::filesystem::path& out);
std::filesystem::path CurvePngPath(const std::filesystem::path& out);
std::filesystem::path CheckpointPath(const std::filesystem::path& out);

/// Trains as `run` says. On a problem (level file, resume checkpoint, a write) `error` is set;
/// a write error still returns the figures of the finished training.
TrainingResult RunTraining(const TrainingRun& run, std::string& error);

/// Adds the `train` subcommand to the command line.
void AddTrainCommand(CLI::App& app, const AppOptions& options);

}  // namespace starlane
