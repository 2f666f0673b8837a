/*
 * Flies whole races without a player and checks the report that SoloFlight::Run returns, once for
 * each kind of pilot. Run hands back a report even when it fails and tells of the failure through
 * error, so each test checks that error is empty before it reads any result. Every flight gets a
 * World of its own, so nothing carries over between pilots.
 */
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
    // The empty braces are the model path, which only the policy test fills in.
    SoloFlightReport report = SoloFlight::Run(world, *level, Pilot::Follow, {}, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_TRUE(report.finished);
    EXPECT_GT(report.seconds, 50.0);
    EXPECT_LT(report.seconds, 70.0) << "a race lasts about a minute";
    EXPECT_EQ(report.boosts, 2);
    EXPECT_GE(report.checkpoints.size(), 29u);
}

TEST(SoloFlight, EveryShipReportsItsGates) {
    // Gates alternately 60 units left and right: the follow controller reaches them all, ships
    // with no input pass beside most of them.
    LevelData level = testing::StraightLevel(16);
    // Odd waypoints go to +60 and even ones to -60, so neighbours lie 120 units apart sideways.
    // Waypoint 0 keeps its place.
    for (std::size_t i = 1; i < level.waypoints.size(); ++i) level.waypoints[i].position.x = i % 2 ? 60.0f : -60.0f;
    // Has to follow the loop, which has just moved the last waypoint aside as well.
    level.waypoints.back().position.x = 0.0f;
    struct Case {
        Pilot pilot;
        int fewestGates;
        int mostGates;
    };
    // Equal bounds ask for exactly 15 gates from Follow. Idle has a range, and its upper bound of
    // 8 stays well below 15.
    for (const Case& c : {Case{Pilot::Follow, 15, 15}, Case{Pilot::Idle, 1, 8}}) {
        World world(ShipFixture::Settings(1));
        std::string error;
        // The last argument asks for three ships. The bounds below apply to each ship, not to
        // their sum.
        SoloFlightReport report = SoloFlight::Run(world, level, c.pilot, {}, error, 3);
        ASSERT_TRUE(error.empty()) << error;
        ASSERT_EQ(report.ships.size(), 3u);
        for (const SoloFlightReport::Ship& ship : report.ships) {
            EXPECT_GE(ship.gates, c.fewestGates) << PilotName(c.pilot);
            EXPECT_LE(ship.gates, c.mostGates) << PilotName(c.pilot);
        }
    }
}

TEST(SoloFlight, PolicyPilotFliesTheFirstTrackFromAnOnnxModelInAnotherExportersStyle) {
    // The shipped policy restyled by tools/onnx-check/restyle.mjs (rewrite it after a retrain).
    std::string error;
    std::optional<LevelData> level =
        LevelData::Load(std::filesystem::path(STARLANE_ASSETS_DIR) / "levels/level1.json", error);
    ASSERT_TRUE(level) << error;
    World world(ShipFixture::Settings(1));
    const std::filesystem::path model =
        std::filesystem::path(STARLANE_TEST_DATA_DIR) / "onnx/opponent-exporter-style.onnx";
    SoloFlightReport report = SoloFlight::Run(world, *level, Pilot::Policy, model, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_TRUE(report.finished);
    // The same upper limit as for the follow pilot on this level.
    EXPECT_LT(report.seconds, 70.0);
}

}  // namespace
}  // namespace starlane
