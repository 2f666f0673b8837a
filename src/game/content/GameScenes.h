// The game's scenes by build index: regular level L is built from assets/levels/level<L>.json
// at build index L + 1. (The first scene and the bonus level, 0 and 1, come with the game flow.)
#pragma once

#include <filesystem>

namespace starlane {

class World;

struct GameScenes {
    /// Where the level files are.
    static std::filesystem::path LevelFolder();
    /// Regular levels found in the level folder (level1.json, level2.json, ... without gaps).
    static int LevelCount();
    /// Registers every scene of the game in `world`. A level file that does not load is logged
    /// and its scene left out.
    static void Register(World& world);
};

}  // namespace starlane
