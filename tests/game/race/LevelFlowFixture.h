// A world with a data folder and `sceneCount` plain scenes by build index, each holding a profile
// (loaded from the save file as a level scene's screen controller does) and a level handler, so
// the level flow can be followed without building tracks. Builds of each index are counted.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/World.h"
#include "engine/storage/AtomicFile.h"
#include "game/flow/Player.h"
#include "game/flow/SaveSystem.h"
#include "game/race/LevelHandler.h"
#include "support/TempFolder.h"

namespace starlane::testing {

struct LevelFlowFixture {
    explicit LevelFlowFixture(int sceneCount = 12)
        : world(WorldSettings{.dataFolder = folder.Path(), .logToStderr = false}), builds(sceneCount, 0) {
        for (int index = 0; index < sceneCount; ++index) {
            world.Scenes().Register(index, "scene " + std::to_string(index), [this, index](World& w) {
                ++builds[static_cast<std::size_t>(index)];
                w.CreateObject("Player").AddComponent<Player>().LoadPlayer();
                w.CreateObject("LevelHandler").AddComponent<LevelHandler>();
            });
        }
    }

    /// Writes a profile at `level`, `sublevel` to the save file.
    void SaveProfile(int level, int sublevel) {
        PlayerData data;
        data.level = level;
        data.sublevel = sublevel;
        SaveSystem(folder.Path(), world.GetLog()).Save(data);
    }
    /// The profile in the save file.
    PlayerData OnDisk() const {
        std::optional<std::vector<unsigned char>> bytes = AtomicFile::Read(folder / "save.dat");
        if (!bytes) return PlayerData();
        return SaveSystem::Decode(*bytes).data.value_or(PlayerData());
    }
    LevelHandler& Handler() { return *LevelHandler::Instance(world); }
    int Active() const { return world.Scenes().ActiveSceneIndex(); }

    TempFolder folder;
    World world;
    std::vector<int> builds;
};

}  // namespace starlane::testing
