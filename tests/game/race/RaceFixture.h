// A level scene on a straight test track, built the way the game builds its levels, with a
// fixed name pool: the race controller, the screen controller and the HUD all present.
#pragma once

#include <string>

#include "engine/scene/World.h"
#include "game/content/LevelScene.h"
#include "game/core/SceneIndex.h"
#include "game/flow/GameManager.h"
#include "game/race/RaceManager.h"
#include "game/race/SpaceArea.h"
#include "game/ships/ShipFixture.h"
#include "game/ships/SpacePlayer.h"

namespace starlane::testing {

/// Ten names, so a race of five opponents leaves five in the pool.
inline const std::string TestNames = "names\nAda,Bo,Cy,Di,Ed\nFay,Gus,Hal,Ivy,Jo\n";

/// `starts` start positions 4 units apart at z -60 in front of `waypoints` waypoints.
inline LevelData RaceLevel(int waypoints = 12, int starts = 6) {
    LevelData level = StraightLevel(waypoints);
    level.startPositions.clear();
    for (int i = 0; i < starts; ++i) level.startPositions.push_back(Vec3(-10.0f + 4.0f * i, 0, -60));
    return level;
}

struct RaceFixture {
    explicit RaceFixture(const LevelData& level = RaceLevel(), int buildIndex = SceneIndex::OfLevel(1),
                         int lastPosition = -1)
        : world(ShipFixture::Settings(3)) {
        world.Prefs().SetInt(RaceManager::LastPositionKey, lastPosition);
        world.Scenes().Register(buildIndex, "test",
                                [this, level](World& w) { scene = LevelScene::Build(w, level, TestNames); });
        world.LoadScene(buildIndex);
        world.Frame();  // gates built, controllers started
    }
    RaceManager& Race() { return *scene.race; }
    GameManager& Game() { return *scene.game; }
    SpacePlayer& Ship() { return *Race().spacePlayer; }
    /// Runs frames until the frame counter is one before a multiple of `every`.
    void RunToFrameBefore(int every) {
        while ((world.GetTime().FrameCount() + 1) % every != 0) world.Frame();
    }

    World world;
    LevelScene scene;
};

}  // namespace starlane::testing
