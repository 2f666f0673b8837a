// The chart of `starlane eval`: one column per level, in four panels (gates counted, opponents'
// time over the follow controller's, wall contacts per 1000 units, the idle and the following
// player's mean place), each with the line of its bar.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/sim/LevelEvaluation.h"

namespace starlane {

struct EvalChart {
    /// Writes the chart as a PNG; returns an error text, empty on success.
    static std::string WritePng(const std::vector<LevelEvaluation>& levels, const std::filesystem::path& path);
};

}  // namespace starlane
