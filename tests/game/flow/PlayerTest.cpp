/*
 * Runs a Player against a real save file in a temporary folder and checks both the object in
 * memory and the bytes decoded back from disk. A test usually places a prepared file, dirties the
 * player, calls LoadPlayer, and then compares the result with expected values. Name changes are
 * followed through to the saved balance, and a world without a data folder is covered separately.
 */
#include "game/flow/Player.h"

#include "engine/scene/World.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/NrbfTestBytes.h"
#include "game/flow/SaveSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace starlane {
namespace {

class PlayerTest : public ::testing::Test {
protected:
    // The order of these members matters: the world takes the folder's path when it is
    // constructed, and the player lives in the world. Destruction runs in reverse, so the world is
    // gone before its folder.
    testing::TempFolder folder;
    World world{WorldSettings{.dataFolder = folder.Path(), .logToStderr = false}};
    Player& player = world.CreateObject("Player").AddComponent<Player>();

    std::filesystem::path SavePath() const { return folder / "save.dat"; }

    // Call it before LoadPlayer. The temporary stream closes at the end of the statement, so the
    // whole file is written when this returns.
    void PutSaveFile(const std::string& testFile) {
        std::vector<unsigned char> bytes = test::LoadTestFile(testFile);
        std::ofstream(SavePath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A missing file reads as a default profile. A file that exists must decode as a profile;
    // otherwise the test is marked failed and goes on with default values.
    PlayerData OnDisk() const {
        std::optional<std::vector<unsigned char>> bytes = AtomicFile::Read(SavePath());
        if (!bytes) return PlayerData();
        SaveSystem::Decoded decoded = SaveSystem::Decode(*bytes);
        EXPECT_EQ(decoded.status, SaveSystem::DecodeStatus::Profile) << decoded.error;
        return decoded.data.value_or(PlayerData());
    }
};

TEST_F(PlayerTest, FirstStartLoadsAndWritesTheFreshProfile) {
    player.coins = 50;  // whatever the object held before
    player.LoadPlayer();
    EXPECT_EQ(PlayerData(player), PlayerData());
    EXPECT_EQ(OnDisk(), PlayerData());
    EXPECT_TRUE(world.GetLog().Contains(LogLevel::Error, "Saved File not found"));
}

// A stored current ship missing from the list is appended; a null name stays null and is
// written back as null.
TEST_F(PlayerTest, LoadAppendsAMissingCurrentShipAndKeepsANullName) {
    PutSaveFile("save/null-name-missing-current.dat");
    player.LoadPlayer();
    // The current ship "nave7" goes to the end, behind the two stored entries, whose order is
    // kept.
    EXPECT_EQ(*player.unlockedNaves, (std::vector<std::string>{"nave0", "nave2", "nave7"}));
    EXPECT_EQ(player.currentNave, "nave7");
    EXPECT_FALSE(player.playerName.has_value());
    // A negative balance is loaded as it is, without being raised to zero.
    EXPECT_EQ(player.coins, -5);

    player.SavePlayer();
    PlayerData saved = OnDisk();
    EXPECT_FALSE(saved.playerName.has_value());
    EXPECT_EQ(*saved.unlockedNaves, *player.unlockedNaves);
}

// The current ship is already the second list entry, so loading appends nothing and the list keeps
// its three ships.
TEST_F(PlayerTest, SharedCurrentShipLoadsAsEqualValues) {
    PutSaveFile("save/shared-string.dat");
    player.LoadPlayer();
    EXPECT_EQ(player.currentNave, "nave3");
    EXPECT_EQ((*player.unlockedNaves)[1], "nave3");
    EXPECT_EQ(player.unlockedNaves->size(), 3u);
    EXPECT_EQ(player.playerName, "Ada");
    // The record made from the profile shares its list, as the profile took the record's.
    EXPECT_EQ(PlayerData(player).unlockedNaves, player.unlockedNaves);
}

// Every stored member reaches the profile, over whatever the object held before.
TEST_F(PlayerTest, LoadTakesEveryStoredMember) {
    PutSaveFile("save/shared-string.dat");
    // These values all differ from the stored ones, for example level 8 against 4 and coins 1
    // against 1234, so a member that the load skipped would show.
    player.liga = 7, player.level = 8, player.racesPlayed = 3, player.firstLaunch = true, player.coins = 1;
    player.LoadPlayer();
    PlayerData stored;
    stored.daysPlayed = 12, stored.liga = 2, stored.level = 4, stored.sublevel = 1, stored.killcounter = 37;
    stored.firstLaunch = false, stored.adsTrack = false, stored.analyticsTrack = true;
    stored.coins = 1234, stored.racesPlayed = 29, stored.playerName = "Ada";
    *stored.unlockedNaves = {"nave0", "nave3", "nave5"};
    stored.currentNave = "nave3";
    EXPECT_EQ(player.liga, 2);
    EXPECT_EQ(player.level, 4);
    EXPECT_EQ(player.racesPlayed, 29);
    EXPECT_FALSE(player.firstLaunch);
    EXPECT_EQ(PlayerData(player), stored) << "every member as stored";
}

TEST_F(PlayerTest, ARootThatIsNoProfileGivesFreshValuesAndIsSetAside) {
    PutSaveFile("save/not-a-profile.dat");
    // Read before the load, because the same bytes are expected afterwards under the name ending
    // in ".damaged-1".
    const std::optional<std::vector<unsigned char>> before = AtomicFile::Read(SavePath());
    ASSERT_TRUE(before);
    player.coins = 9;
    player.LoadPlayer();
    EXPECT_EQ(PlayerData(player), PlayerData());
    EXPECT_EQ(AtomicFile::Read(std::filesystem::path(SavePath().string() + ".damaged-1")), before);
}

// The special name from the game's data credits its diamonds through the screen controller's
// hook (or directly without one); every other name, the same text in other letter case
// included, only sets and saves the name. Names are compared without printing them.
TEST_F(PlayerTest, ChangePlayerNameCreditsOnlyTheExactSpecialName) {
    const ProfileSettings settings = ProfileSettings::Load(ProfileSettings::DefaultFile(), world.GetLog());
    ASSERT_FALSE(settings.specialName.empty()) << "assets/profile.json must hold specialName";
    // The case table below spells out 5000, so a changed amount in the data file stops the test
    // here.
    ASSERT_EQ(settings.specialNameDiamonds, 5000);
    std::string upper = settings.specialName;
    // Taking unsigned char keeps the argument valid for toupper, which is undefined for negative
    // values other than EOF.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    // A name without lowercase letters would turn the "other letter case" row into the special
    // name itself.
    ASSERT_NE(upper, settings.specialName);

    struct Case {
        const char* label;
        std::string name;
        bool withHook;
        std::int32_t credited;
    };
    const Case cases[] = {
        {"special name", settings.specialName, true, 5000},
        {"special name without a screen controller", settings.specialName, false, 5000},
        {"other letter case", upper, true, 0},
        {"other name", "Ada", true, 0},
        {"empty name", "", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // One player serves all cases. Removing the file makes LoadPlayer start from a fresh
        // profile instead of the previous case's name and balance; the 100 coins are set
        // afterwards because the load overwrites them.
        std::filesystem::remove(SavePath());
        player.LoadPlayer();
        player.coins = 100;
        std::vector<std::int32_t> credits;
        // The previous case's hook holds a reference to a credits vector that no longer exists, so
        // it is cleared before anything can call it.
        player.coinCollect = nullptr;
        if (c.withHook) {
            // As the screen controller does: credit, then save.
            player.coinCollect = [&](std::int32_t n) {
                credits.push_back(n);
                player.coins += n;
                player.SavePlayer();
            };
        }
        player.ChangePlayerName(c.name);
        EXPECT_TRUE(player.playerName == c.name);
        // With or without the hook, the special name ends at 100 + 5000 = 5100, so the amount is
        // credited exactly once; other names stay at 100.
        EXPECT_EQ(player.coins, 100 + c.credited);
        if (c.withHook) {
            // The hook must run once with the full amount, or not at all; a call with 0 for an
            // ordinary name would fail too.
            EXPECT_EQ(credits, c.credited > 0 ? std::vector<std::int32_t>{c.credited} : std::vector<std::int32_t>{});
        }
        PlayerData saved = OnDisk();
        EXPECT_TRUE(saved.playerName == c.name);
        EXPECT_EQ(saved.coins, 100 + c.credited);
    }
    // Searching for an empty name would match every line, which the assertion on specialName above
    // rules out.
    for (const LogLine& line : world.GetLog().History()) {
        EXPECT_EQ(line.text.find(settings.specialName), std::string::npos) << "the special name was logged";
    }
}

// Loading still replaces the 7 coins with fresh values, and saving must not fall back to a
// relative "save.dat" in the working directory.
TEST(PlayerWithoutDataFolder, KeepsTheProfileInMemory) {
    World world{WorldSettings{.dataFolder = {}, .logToStderr = false}};
    Player& player = world.CreateObject("Player").AddComponent<Player>();
    player.coins = 7;
    player.LoadPlayer();
    EXPECT_EQ(PlayerData(player), PlayerData());
    player.SavePlayer();
    EXPECT_FALSE(std::filesystem::exists("save.dat"));
}

}  // namespace
}  // namespace starlane
