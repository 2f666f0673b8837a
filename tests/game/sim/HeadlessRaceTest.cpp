#include <gtest/gtest.h>

#include <set>

#include "engine/scene/World.h"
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
        if (i > 0) {
            EXPECT_GE(*s.finishSeconds, *report.standings[i - 1].finishSeconds);
        }
        names.insert(s.name);
        players += s.player ? 1 : 0;
    }
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(players, 1);
    EXPECT_GE(report.lastPosition, 0) << "the finish stores the player's row";
    EXPECT_LT(report.gameSeconds, HeadlessRace::TimeLimitSeconds);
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
