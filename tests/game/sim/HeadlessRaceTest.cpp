#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/content/GameScenes.h"
#include "game/content/LevelData.h"
#include "game/race/RaceManager.h"
#include "game/ships/ShipFixture.h"
#include "game/ships/SpacePlayer.h"
#include "game/sim/HeadlessRace.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

// The same race: the same frames, pickups and, ship by ship, the same results.
void ExpectSameRace(const RaceReport& again, const RaceReport& first) {
    ASSERT_EQ(again.standings.size(), first.standings.size());
    EXPECT_EQ(again.pickupsPlaced, first.pickupsPlaced);
    EXPECT_EQ(again.pickupsTaken, first.pickupsTaken);
    EXPECT_EQ(again.frames, first.frames);
    EXPECT_EQ(again.lastPosition, first.lastPosition);
    for (std::size_t i = 0; i < first.standings.size(); ++i) {
        EXPECT_EQ(again.standings[i].name, first.standings[i].name);
        EXPECT_EQ(again.standings[i].finishSeconds, first.standings[i].finishSeconds);
        EXPECT_EQ(again.standings[i].gadgetsFired, first.standings[i].gadgetsFired);
        EXPECT_EQ(again.standings[i].kills, first.standings[i].kills);
        EXPECT_EQ(again.standings[i].smashed, first.standings[i].smashed);
        EXPECT_EQ(again.standings[i].diamonds, first.standings[i].diamonds);
    }
}

// Every ship finishes but those the player takes down with its gadgets.
TEST(HeadlessRace, FollowPilotBringsTheWholeFieldHome) {
    World world(testing::ShipFixture::Settings(5));
    std::string error;
    RaceReport report = HeadlessRace::Run(world, testing::StraightLevel(12), Pilot::Follow, "", error);
    ASSERT_EQ(error, "");
    EXPECT_TRUE(report.finished);
    ASSERT_EQ(report.standings.size(), 6u);
    std::set<std::string> names;
    int players = 0;
    int playerKills = 0;
    int takenDown = 0;
    for (const RaceReport::Standing& s : report.standings) playerKills += s.player ? s.kills : 0;
    for (std::size_t i = 0; i < report.standings.size(); ++i) {
        const RaceReport::Standing& s = report.standings[i];
        EXPECT_EQ(s.place, static_cast<int>(i) + 1);
        names.insert(s.name);
        players += s.player ? 1 : 0;
        if (!s.finishSeconds && !s.player) {
            ++takenDown;
            continue;
        }
        ASSERT_TRUE(s.finishSeconds.has_value()) << s.name;
        // A ram (a kill in fever mode) can knock the rammer past a gate, and the player counts a
        // gate only at a decision step within 50 units of it, which a ship at fever speed can
        // step over. The opponents fly the shipped policy, trained in corridors; this track has
        // none: only the follow pilot is held to the gates.
        if (s.player && s.kills == 0) {
            EXPECT_GE(s.checkpoints, 10) << "the follow pilot counts the gates";
        }
        EXPECT_GE(s.checkpoints, 1) << s.name;
        EXPECT_EQ(s.wallContacts, 0) << s.name << ": no walls on this track";
        EXPECT_GT(s.distance, 2000.0f) << s.name;
        if (s.player) {
            EXPECT_EQ(s.place, report.lastPosition + 1) << "the player's place is its results row";
        }
    }
    EXPECT_LE(takenDown, playerKills) << "only ships the player took down stay out";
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
    // The rows are in finish order, each with the time the race noted: the finished ships by
    // their times, then those taken down.
    bool outSeen = false;
    double previous = 0.0;
    for (std::size_t i = 0; i < 6; ++i) {
        const std::optional<double>& seconds = report.standings[i].finishSeconds;
        const std::string shown = race->winnersTimes[i]->GetText();
        if (!seconds) {
            outSeen = true;
            EXPECT_EQ(shown, "DNF") << "row " << i + 1;
            continue;
        }
        EXPECT_FALSE(outSeen) << "row " << i + 1 << " finished, below a ship that did not";
        EXPECT_GE(*seconds, previous) << "row " << i + 1 << " finished before the row above it";
        EXPECT_EQ(shown, RaceManager::TimeToString(*seconds)) << "row " << i + 1;
        previous = *seconds;
    }
    EXPECT_LT(report.gameSeconds, HeadlessRace::TimeLimitSeconds);
}

// On a shipped level the ships stop at different distances past the line, so the standings by
// distance and the finish disagree; the results rows (and the report) follow the finish.
TEST(HeadlessRace, TheResultsOfAShippedLevelAreInFinishOrder) {
    std::string error;
    const std::optional<LevelData> level = LevelData::Load(GameScenes::LevelFolder() / "level1.json", error);
    ASSERT_TRUE(level) << error;
    World world(testing::ShipFixture::Settings(3));
    RaceReport report = HeadlessRace::Run(world, *level, Pilot::Idle, "", error);
    ASSERT_EQ(error, "");
    ASSERT_TRUE(report.fromResults);
    ASSERT_EQ(report.standings.size(), 6u);
    for (std::size_t i = 1; i < report.standings.size(); ++i) {
        const RaceReport::Standing& above = report.standings[i - 1];
        const RaceReport::Standing& row = report.standings[i];
        ASSERT_TRUE(above.finishSeconds && row.finishSeconds) << "every ship comes home";
        EXPECT_LE(*above.finishSeconds, *row.finishSeconds) << above.name << " above " << row.name;
    }
}

TEST(HeadlessRace, ReportsWallContactsPerShipAndLiveStandingsWithoutAFinish) {
    // A floor under the grid that every ship's body touches, gates off to the side, and a block
    // across the straight line that stops an idle player for good.
    LevelData level = testing::StraightLevel(12);
    for (std::size_t i = 1; i < level.waypoints.size(); ++i) level.waypoints[i].position.x = 200.0f;
    level.walls.push_back({"down", Vec3(0.0f, -1.5f, -60.0f), Vec3(200.0f, 2.0f, 20.0f)});
    level.walls.push_back({"left", Vec3(0.0f, 0.0f, 600.0f), Vec3(60.0f, 400.0f, 20.0f)});
    World world(testing::ShipFixture::Settings(5));
    std::string error;
    RaceReport report = HeadlessRace::Run(world, level, Pilot::Idle, "", error);
    ASSERT_EQ(error, "");
    EXPECT_FALSE(report.finished);
    EXPECT_FALSE(report.fromResults);
    ASSERT_EQ(report.standings.size(), 6u);
    RaceManager* race = world.FindObjectOfType<RaceManager>(true);
    ASSERT_TRUE(race && race->spacePlayer);
    for (const RaceReport::Standing& s : report.standings) {
        EXPECT_GE(s.wallContacts, 1) << s.name << " starts on the floor";
        if (s.player) {
            EXPECT_FALSE(s.finishSeconds.has_value()) << "stuck behind the block";
            EXPECT_EQ(RaceManager::PlaceToString(s.place), race->GetAgentPlace(*race->spacePlayer))
                << "the player's place is the one the race shows";
        }
    }
}

// The pilot uses the gadgets of the gift boxes it takes, the opponents get theirs at the gadget
// checkpoints, the pickups are counted; and the same seed gives the same race.
TEST(HeadlessRace, GadgetsInUseAndTheRaceRepeatsBySeed) {
    auto race = [](std::uint64_t seed) {
        World world(testing::ShipFixture::Settings(seed));
        std::string error;
        RaceReport report = HeadlessRace::Run(world, testing::StraightLevel(30), Pilot::Follow, "", error);
        EXPECT_EQ(error, "");
        return report;
    };
    const RaceReport first = race(3);
    EXPECT_GT(first.pickupsPlaced, 0);
    EXPECT_GT(first.pickupsTaken, 0);
    int playerFired = 0;
    int opponentsDrawn = 0;
    for (const RaceReport::Standing& s : first.standings) {
        if (s.player) {
            playerFired = static_cast<int>(s.gadgetsFired.size());
            EXPECT_LE(s.gadgetsFired.size(), s.gadgetsDrawn.size());
        } else {
            opponentsDrawn += static_cast<int>(s.gadgetsDrawn.size());
            EXPECT_EQ(s.diamonds, 0);
        }
    }
    EXPECT_GT(playerFired, 0) << "the pilot taps when a gadget is ready";
    EXPECT_GT(opponentsDrawn, 0);
    ExpectSameRace(race(3), first);
}

// Two races with the same seed repeat exactly when they start from the same data folder
// contents: a race stores the profile and the last place there, which the next race reads.
TEST(HeadlessRace, RacesFromCopiesOfOneDataFolderRepeatBySeed) {
    auto race = [](const std::filesystem::path& folder) {
        WorldSettings settings = testing::ShipFixture::Settings(4);
        settings.dataFolder = folder;
        World world(settings);
        std::string error;
        RaceReport report = HeadlessRace::Run(world, testing::StraightLevel(12), Pilot::Follow, "", error);
        EXPECT_EQ(error, "");
        return report;
    };
    testing::TempFolder played;
    ASSERT_GE(race(played.Path()).lastPosition, 0) << "the folder holds a finished race";
    testing::TempFolder first;
    testing::TempFolder second;
    for (const testing::TempFolder* copy : {&first, &second}) {
        std::filesystem::copy(played.Path(), copy->Path(), std::filesystem::copy_options::recursive);
    }
    ExpectSameRace(race(second.Path()), race(first.Path()));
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
