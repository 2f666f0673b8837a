// A level scene built the way the game builds it, on a straight test track, in a world with a data
// folder: the profile is written to the save file first, the scene is loaded at `buildIndex`, and
// the other build indices up to `sceneCount` hold plain scenes (so the bonus level exists and the
// loads of the results page have somewhere to go).
#pragma once

#include <gtest/gtest.h>

#include "engine/device/Input.h"
#include "engine/storage/AtomicFile.h"
#include "game/content/LevelScene.h"
#include "game/flow/GameManager.h"
#include "game/flow/Player.h"
#include "game/flow/SaveSystem.h"
#include "game/race/RaceFixture.h"
#include "support/TempFolder.h"

namespace starlane::testing {

struct GameFixture {
    GameFixture(PlayerData profile, int buildIndex = SceneIndex::OfLevel(2), int sceneCount = 6)
        : world(WorldSettings{.dataFolder = folder.Path(), .logToStderr = false}) {
        SaveSystem(folder.Path(), world.GetLog()).Save(profile);
        for (int index = 0; index < sceneCount; ++index) {
            if (index == buildIndex) continue;
            world.Scenes().Register(index, "plain",
                                    [](World& w) { w.CreateObject("Player").AddComponent<Player>().LoadPlayer(); });
        }
        world.Scenes().Register(buildIndex, "level",
                                [this](World& w) { scene = LevelScene::Build(w, RaceLevel(), TestNames); });
        world.LoadScene(buildIndex);
        world.Frame();
    }
    /// A profile whose consent question has been answered (with both consents given).
    static PlayerData Answered(int level, int sublevel) {
        PlayerData data;
        data.level = level;
        data.sublevel = sublevel;
        data.firstLaunch = false;
        return data;
    }
    GameManager& Game() { return *scene.game; }
    Player& Profile() { return *scene.player; }
    PlayerData OnDisk() const {
        std::optional<std::vector<unsigned char>> bytes = AtomicFile::Read(folder / "save.dat");
        if (!bytes) return PlayerData();
        return SaveSystem::Decode(*bytes).data.value_or(PlayerData());
    }
    bool Shown(const char* name) const { return world.Find(name) != nullptr; }
    void PressEscape() {
        world.GetSystem<Input>().Inject(InputEvent::KeyDownEvent(KeyCode::Escape));
        world.Frame();
        world.GetSystem<Input>().Inject(InputEvent::KeyUpEvent(KeyCode::Escape));
        world.Frame();
    }

    TempFolder folder;
    World world;
    LevelScene scene;
};

}  // namespace starlane::testing
