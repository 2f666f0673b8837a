// Level 1 as the race benchmarks load it: the shipped file, or the benchmark marked skipped with
// the loader's error.
#pragma once

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "game/content/GameScenes.h"
#include "game/content/LevelData.h"

namespace starlane {

inline std::optional<LevelData> LoadLevelOne(benchmark::State& state) {
    std::string error;
    std::optional<LevelData> level = LevelData::Load(GameScenes::LevelFolder() / "level1.json", error);
    if (!level) state.SkipWithError(error.c_str());
    return level;
}

}  // namespace starlane
