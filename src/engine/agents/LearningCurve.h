// The learning curve of a training run: one row per generation.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace starlane {

struct LearningCurveRow {
    /// Generations finished, from 1.
    int generation = 0;
    /// Agent decisions taken since the run began.
    std::int64_t agentSteps = 0;
    /// Mean episode reward over the generation's population.
    double meanReward = 0.0;
    /// Best episode reward of the generation's population.
    double bestReward = 0.0;
    /// Training time since the run began, in seconds (resumed runs go on counting).
    double elapsedSeconds = 0.0;
};

struct LearningCurve {
    std::vector<LearningCurveRow> rows;

    /// The curve as CSV with a header line; returns an error text, empty on success.
    std::string WriteCsv(const std::filesystem::path& path) const;
};

}  // namespace starlane
