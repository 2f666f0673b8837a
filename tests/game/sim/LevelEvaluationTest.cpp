/*
 * Evaluates short generated tracks by racing them over several seeds, and checks that the totals,
 * places and ratios agree with each other. The second test compares runs on different worker
 * counts and repeats single races by hand, which ties each entry of the result to its seed.
 */
#include "game/sim/LevelEvaluation.h"

#include <gtest/gtest.h>

#include "engine/core/WorkerPool.h"
#include "engine/scene/World.h"
#include "game/content/TrackGenerator.h"
#include "game/content/TrackStyle.h"
#include "game/sim/HeadlessRace.h"

namespace starlane {
namespace {

TEST(LevelEvaluation, RacesAnIdleAndAFollowingPlayerAgainstTheShippedOpponents) {
    TrackStyle style = TrackStyle::ForLevel(2);
    style.length = 2600.0f;  // past both boost gates, short enough for a test
    const LevelData level = TrackGenerator::Generate(style, 4242);
    std::string error;
    WorkerPool pool(2);
    const LevelEvaluation result = LevelEvaluation::Run(level, "short.json", 2, pool, error);
    ASSERT_EQ(error, "");
    // The first waypoint is not counted as a gate.
    EXPECT_EQ(result.gates, static_cast<int>(level.waypoints.size()) - 1);
    EXPECT_EQ(result.fieldSize, 6);
    EXPECT_EQ(result.opponents, 2 * 2 * 5) << "five opponents, two races per seed, two seeds";
    // Not an equality, since an opponent may neither finish nor be taken down.
    EXPECT_LE(result.opponentsFinished + result.opponentsTakenDown, result.opponents);
    EXPECT_GT(result.gateShare, 0.0);
    EXPECT_LE(result.gateShare, 1.0);
    // 2600 units at 110 per second take about 23.6 seconds, so a shorter time would mean that part
    // of the track was skipped.
    EXPECT_GT(result.followerSeconds, 2600.0 / 110.0) << "the follow controller flies the whole track alone";
    EXPECT_NEAR(result.TimeRatio(), result.opponentSeconds / result.followerSeconds, 1e-9);
    ASSERT_EQ(result.idlePlaces.size(), 2u);
    ASSERT_EQ(result.followPlaces.size(), 2u);
    for (std::size_t seed = 0; seed < 2; ++seed) {
        ASSERT_TRUE(result.followPlaces[seed]) << "the following player finishes";
        // An empty place, for a player who did not get home, also differs from 1 and passes.
        EXPECT_NE(result.idlePlaces[seed], std::optional<int>(1)) << "a player who touches nothing does not win";
        if (!result.idlePlaces[seed] || *result.idlePlaces[seed] == result.fieldSize) {
            EXPECT_TRUE(result.idleLast[seed]) << "not home, or placed last: last";
        }
        // Only checked when no opponent was taken down in any race, because otherwise the ship
        // placed below might be one that never finished.
        if (result.opponentsTakenDown == 0 && result.idlePlaces[seed] && *result.idlePlaces[seed] < result.fieldSize) {
            EXPECT_FALSE(result.idleLast[seed]) << "ahead of a ship that finished: not last";
        }
    }
}

// Every race has its own world and seed, so the workers that ran them change nothing; seed s's
// places are those of a race at seed s.
TEST(LevelEvaluation, IsTheSameOnOneWorkerAndOnThreeAndKeepsEachSeedsRaces) {
    TrackStyle style = TrackStyle::ForLevel(1);
    style.length = 1500.0f;
    const LevelData level = TrackGenerator::Generate(style, 99);
    std::string error;
    WorkerPool one(1);
    WorkerPool three(3);
    const LevelEvaluation alone = LevelEvaluation::Run(level, "short.json", 3, one, error);
    ASSERT_EQ(error, "");
    // Compares the whole result, not just the places.
    EXPECT_EQ(LevelEvaluation::Run(level, "short.json", 3, three, error), alone);
    ASSERT_EQ(alone.followPlaces.size(), 3u);
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        WorldSettings settings;
        settings.seed = seed;
        settings.logToStderr = false;
        World world(settings);
        const RaceReport report = HeadlessRace::Run(world, level, Pilot::Follow, {}, error);
        // Stays empty when the player does not finish, which is how the evaluation records it too.
        std::optional<int> place;
        for (const RaceReport::Standing& s : report.standings) {
            if (s.player && s.finishSeconds) place = s.place;
        }
        // Seeds start at 1 and the list at 0, so seed 3 is entry 2.
        EXPECT_EQ(alone.followPlaces[seed - 1], place) << "seed " << seed;
    }
}

}  // namespace
}  // namespace starlane
