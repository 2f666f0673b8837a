#include "game/sim/WallContactCounter.h"

#include <gtest/gtest.h>

#include "game/ships/ShipFixture.h"

namespace starlane {
namespace {

// A ship drifting left into a wall of each tag: walls, floor and lid count, anything else not;
// in play no contact resets the ship.
TEST(WallContactCounter, CountsWallsFloorAndLidOnly) {
    struct Case {
        const char* tag;
        int contacts;
    };
    for (Case c : {Case{"left", 1}, Case{"right", 1}, Case{"rigth", 1}, Case{"down", 1}, Case{"bottom", 1},
                   Case{"Untagged", 0}, Case{"checkpoint", 0}}) {
        LevelData level = testing::StraightLevel(10);
        level.walls.push_back({c.tag, Vec3(-20.0f, 0.0f, 500.0f), Vec3(2.0f, 40.0f, 1200.0f)});
        testing::ShipFixture fixture(level);
        SpaceAgent& ship = fixture.AddShip(Vec3(0, 0, 100));
        ship.heuristicSteering = [](SpaceAgent&, std::span<float> actions) { actions[1] = -1.0f; };
        WallContactCounter& counter = ship.GetGameObject().AddComponent<WallContactCounter>();
        ship.ThawAgent();
        for (int i = 0; i < 100; ++i) fixture.world.Frame(0.02);  // 2 s: the wall is 16 units away
        EXPECT_EQ(counter.contacts, c.contacts) << c.tag;
        EXPECT_EQ(ship.resetCount, 0) << c.tag;
    }
}

}  // namespace
}  // namespace starlane
