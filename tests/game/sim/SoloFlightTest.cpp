#include "game/sim/SoloFlight.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/scene/World.h"
#include "game/ships/ShipFixture.h"

namespace starlane {
namespace {

using testing::ShipFixture;

TEST(SoloFlight, FollowPilotFliesTheFirstTrackToTheFinish) {
    std::string error;
    std::optional<LevelData> level =
        LevelData::Load(std::filesystem::path(STARLANE_ASSETS_DIR) / "levels/level1.json", error);
    ASSERT_TRUE(level) << error;
    World world(ShipFixture::Settings(1));
    SoloFlightReport report = SoloFlight::Run(world, *level, Pilot::Follow, {}, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_TRUE(report.finished);
    EXPECT_GT(report.seconds, 50.0);
    EXPECT_LT(report.seconds, 70.0) << "a race lasts about a minute";
    EXPECT_EQ(report.boosts, 2);
    EXPECT_GE(report.checkpoints.size(), 29u);
}

}  // namespace
}  // namespace starlane
