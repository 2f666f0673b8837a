// The game's scenes by build index: 0 the first scene (FirstScene: the loading bar), 1 the bonus
// level (BonusLevelScene, from assets/levels/bonus.json), regular level L built from
// assets/levels/level<L>.json at build index L + 1. Without a loadable bonus file scene 1 stays
// unregistered and the results page offers no bonus button.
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
