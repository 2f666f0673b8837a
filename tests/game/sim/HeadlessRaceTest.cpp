#include <gtest/gtest.h>

#include <set>

#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/race/RaceManager.h"
#include "game/ships/ShipFixture.h"
#include "game/sim/HeadlessRace.h"

namespace starlane {
namespace {

TEST(HeadlessRace, FollowPilotBringsTheWholeFieldHome) {
    World world(testing::ShipFixture::Settings(5));
    std::string error;
    RaceReport report = HeadlessRace::Run(world, testing::StraightLevel(12), Pilot::Follow, "", error);
    ASSERT_EQ(error, "");
    EXPECT_TRUE(report.finished);
    ASSERT_EQ(report.standings.size(), 6u);
    std::set<std::string> names;
    int players = 0;
    for (std::size_t i = 0; i < report.standings.size(); ++i) {
        const RaceReport::Standing& s = report.standings[i];
        EXPECT_EQ(s.place, static_cast<int>(i) + 1);
        ASSERT_TRUE(s.finishSeconds.has_value()) << s.name;
        EXPECT_EQ(s.checkpoints, 11) << s.name << ": every gate counted";
        EXPECT_EQ(s.wallContacts, 0) << s.name << ": no walls on this track";
        EXPECT_GT(s.distance, 2000.0f) << s.name;
        if (s.player) {
            EXPECT_EQ(s.place, report.lastPosition + 1) << "the player's place is its results row";
        }
        names.insert(s.name);
        players += s.player ? 1 : 0;
    }
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(players, 1);
    EXPECT_GE(report.lastPosition, 0) << "the finish stores the player's row";
    EXPECT_TRUE(report.fromResults) << "the player finished: the standings are the results rows";
    // The report lists the rows the player sees, not an order of its own.
    RaceManager* race = world.FindObjectOfType<RaceManager>(true);
    ASSERT_TRUE(race);
    ASSERT_GE(race->winnersNames.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        ASSERT_TRUE(race->winnersNames[i]);
        EXPECT_EQ(report.standings[i].name, race->winnersNames[i]->GetText()) << "row " << i + 1;
    }
    EXPECT_LT(report.gameSeconds, HeadlessRace::TimeLimitSeconds);
}

TEST(HeadlessRace, ReportsWallContactsPerShipAndLiveStandingsWithoutAFinish) {
    // A floor under the grid that every ship's body touches, gates off to the side, and a block
    // across the straight line that stops an idle player for good.
    LevelData level = testing::StraightLevel(12);
    for (std::size_t i = 1; i < level.waypoints.size(); ++i) level.waypoints[i].position.x = 200.0f;
    level.walls.push_back({"down", Vec3(0.0f, -1.5f, -60.0f), Vec3(200.0f, 2.0f, 20.0f)});
    level.walls.push_back({"left", Vec3(0.0f, 0.0f, 600.0f), Vec3(60.0f, 60.0f, 20.0f)});
    World world(testing::ShipFixture::Settings(5));
    std::string error;
    RaceReport report = HeadlessRace::Run(world, level, Pilot::Idle, "", error);
    ASSERT_EQ(error, "");
    EXPECT_FALSE(report.finished);
    EXPECT_FALSE(report.fromResults);
    ASSERT_EQ(report.standings.size(), 6u);
    for (const RaceReport::Standing& s : report.standings) {
        EXPECT_GE(s.wallContacts, 1) << s.name << " starts on the floor";
        if (s.player) {
            EXPECT_FALSE(s.finishSeconds.has_value());
            EXPECT_EQ(s.place, 6) << "stuck behind the block, last in the live standings";
        }
    }
}

TEST(HeadlessRace, AMissingPolicyIsAnError) {
    World world(testing::ShipFixture::Settings(5));
    std::string error;
    RaceReport report =
        HeadlessRace::Run(world, testing::StraightLevel(12), Pilot::Policy, "/nonexistent.policy", error);
    EXPECT_NE(error, "");
    EXPECT_TRUE(report.standings.empty());
}

}  // namespace
}  // namespace starlane
