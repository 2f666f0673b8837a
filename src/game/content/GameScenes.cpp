/*
 * Finds the level files on disk and registers a scene for each one that loads. Level data, player
 * names and props are read once, at registration, and captured by value, so each builder works
 * from its own copies. A builder takes the world to fill as its argument, and nothing is built
 * until it is run.
 */
#include "game/content/GameScenes.h"

#include "engine/scene/World.h"
#include "game/content/BonusLevelScene.h"
#include "game/content/FirstScene.h"
#include "game/content/LevelScene.h"
#include "game/content/TrackProps.h"
#include "game/core/SceneIndex.h"

namespace starlane {

namespace {
std::filesystem::path LevelFile(int level) {
    return GameScenes::LevelFolder() / ("level" + std::to_string(level) + ".json");
}
// The props of a level, when it has a props file; a file that does not load is logged and the
// level raced without props.
std::optional<TrackProps> LevelProps(World& world, const std::filesystem::path& levelFile) {
    const std::filesystem::path file = TrackProps::FileFor(levelFile);
    if (!std::filesystem::exists(file)) return std::nullopt;
    std::string error;
    std::optional<TrackProps> props = TrackProps::Load(file, error);
    if (!props) world.GetLog().Error("level raced without its props: " + error);
    return props;
}

}  // namespace

std::filesystem::path GameScenes::LevelFolder() { return std::filesystem::path(STARLANE_ASSETS_DIR) / "levels"; }

// Probes level1.json, level2.json and so on until one is missing: with files 1, 2 and 4 the answer
// is 2. A file counts by existing, even if it turns out not to load.
int GameScenes::LevelCount() {
    int count = 0;
    while (std::filesystem::exists(LevelFile(count + 1))) ++count;
    return count;
}

void GameScenes::Register(World& world) {
    const std::string names = LevelScene::ReadNamesAsset(world);
    world.Scenes().Register(SceneIndex::FirstScene, "First scene", [names](World& w) { FirstScene::Build(w, names); });
    std::string bonusError;
    if (std::optional<LevelData> bonus = LevelData::Load(BonusLevelScene::LevelFile(), bonusError)) {
        world.Scenes().Register(SceneIndex::BonusLevel, bonus->name,
                                [data = *bonus, names](World& w) { BonusLevelScene::Build(w, data, names); });
    } else {
        world.GetLog().Error("bonus level left out (the results page offers no bonus button): " + bonusError);
    }
    const int levels = LevelCount();
    for (int level = 1; level <= levels; ++level) {
        std::string error;
        std::optional<LevelData> data = LevelData::Load(LevelFile(level), error);
        // A level that fails leaves its own index empty and the later ones keep theirs: if level 2
        // is refused, level 3 is still registered at OfLevel(3).
        if (!data) {
            world.GetLog().Error("level " + std::to_string(level) + " left out: " + error);
            continue;
        }
        // The capture loads the props here, after the level itself has loaded, so a refused level
        // does not log a props error as well.
        world.Scenes().Register(SceneIndex::OfLevel(level), data->name,
                                [data = *data, names, props = LevelProps(world, LevelFile(level))](World& w) {
                                    LevelScene::Build(w, data, names);
                                    if (props) props->Build(w, nullptr);
                                });
    }
}

}  // namespace starlane
