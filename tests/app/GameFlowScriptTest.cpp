#include <gtest/gtest.h>

#include "app/PlayCommand.h"
#include "engine/scene/World.h"
#include "engine/storage/AtomicFile.h"
#include "game/content/BonusLevelScene.h"
#include "game/content/GameScenes.h"
#include "game/core/SceneIndex.h"
#include "game/flow/GameManager.h"
#include "game/flow/Player.h"
#include "game/flow/SaveSystem.h"
#include "game/gadgets/BonusLevelShooter.h"
#include "game/sim/HeadlessHost.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

// The real game as the app starts it, headless, driven by script pieces one after the other, so
// that the test can look at the game between them.
class GameFlowScriptTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    World world{Settings(folder.Path())};
    HeadlessHost host{world, 270, 480};
    ScriptDriver driver{world, host, ScriptDriver::Settings()};

    static WorldSettings Settings(const std::filesystem::path& data) {
        WorldSettings settings;
        settings.logToStderr = false;
        settings.dataFolder = data;
        settings.seed = 5;
        return settings;
    }

    void SetUp() override { OpenGame(world); }

    // Runs the steps; the test stops at the first that fails.
    void Steps(const std::string& text) {
        std::string error;
        std::optional<Script> script = Script::Parse(text, "steps", error);
        ASSERT_TRUE(script) << error;
        ScriptOutcome outcome = driver.Run(*script);
        ASSERT_EQ(outcome.status, ScriptOutcome::Status::Passed) << outcome.message;
    }

    // A new player: the loading bar, then the tutorial in the first scene (the consent question
    // first), won, collected and continued into level 1.
    void ThroughTheTutorial() {
        ASSERT_NO_FATAL_FAILURE(Steps(R"([
            {"expect": {"scene": 0, "visible": "LoadingBar"}},
            {"until": {"hidden": "LoadingPage", "visible": "ConsentAcceptButton"}, "timeout": 5},
            {"expect": {"scene": 0, "page": "StartMenu", "profile": {"firstLaunch": true, "level": 0}}},
            {"tap": "ConsentAcceptButton"},
            {"tap": "ConsentOkButton", "timeout": 2},
            {"expect": {"page": "StartMenu", "hidden": "ConsentOkButton"}},
            {"pilot": "follow"},
            {"tap": "PlayButton", "timeout": 2},
            {"until": {"page": "LevelWin"}, "timeout": 150}
        ])"));
        EXPECT_EQ(world.Scenes().ActiveSceneIndex(), SceneIndex::FirstScene);
        EXPECT_EQ(OnDisk().level, 1) << "the tutorial's win sets level 1";
        EXPECT_EQ(OnDisk().sublevel, 0);
        ASSERT_NO_FATAL_FAILURE(Steps(R"([
            {"tap": "CollectButton"},
            {"wait": 3},
            {"expect": {"hidden": "BonusButton"}},
            {"tap": "ContinueButton", "timeout": 2},
            {"until": {"scene": 2, "page": "StartMenu"}, "timeout": 10}
        ])"));
        EXPECT_EQ(OnDisk().racesPlayed, 1);
    }

    Player& Profile() {
        GameManager* game = GameManager::Instance(world);
        EXPECT_TRUE(game && game->player);
        return *game->player;
    }

    PlayerData OnDisk() const {
        std::optional<std::vector<unsigned char>> bytes = AtomicFile::Read(folder.Path() / SaveSystem::SaveFileName);
        EXPECT_TRUE(bytes.has_value()) << "no save file";
        SaveSystem::Decoded decoded = SaveSystem::Decode(bytes.value_or(std::vector<unsigned char>{}));
        EXPECT_EQ(decoded.status, SaveSystem::DecodeStatus::Profile) << decoded.error;
        return decoded.data.value_or(PlayerData());
    }
};

// A new player: the loading bar, the tutorial, then every race of level 1, each won,
// collected and continued, and on into the next level. The profile on disk follows every step.
TEST_F(GameFlowScriptTest, FirstStartThroughTheRacesOfALevelToTheNext) {
    ASSERT_NO_FATAL_FAILURE(ThroughTheTutorial());
    EXPECT_FALSE(OnDisk().firstLaunch);
    EXPECT_TRUE(OnDisk().analyticsTrack);

    const int races = static_cast<int>(GameManager::Instance(world)->nextLevelProgress.size());
    ASSERT_GE(races, 2) << "a level of several races, the bonus button after the second";
    for (int race = 1; race <= races; ++race) {
        SCOPED_TRACE("race " + std::to_string(race));
        ASSERT_NO_FATAL_FAILURE(Steps(R"([
            {"pilot": "follow"},
            {"tap": "PlayButton", "timeout": 2},
            {"until": {"page": "LevelWin"}, "timeout": 150},
            {"expect": {"visible": "CollectButton", "hidden": ["ContinueButton", "BonusButton"]}}
        ])"));
        const int diamonds = GameManager::Instance(world)->currentLevelDiamonds;
        const int coins = Profile().coins;
        EXPECT_EQ(OnDisk().racesPlayed, race + 1) << "and the tutorial";
        EXPECT_EQ(OnDisk().sublevel, race % races);
        EXPECT_EQ(OnDisk().level, race < races ? 1 : 2);

        ASSERT_NO_FATAL_FAILURE(Steps(R"([{"tap": "CollectButton"}, {"wait": 3}])"));
        EXPECT_EQ(Profile().coins, coins + diamonds + 10) << "the race's diamonds and ten flying ones";
        EXPECT_EQ(OnDisk().coins, coins + diamonds + 10);
        // The bonus button follows the second race of a level, in a build that has the bonus level.
        const bool bonus = race == 2 && world.Scenes().HasScene(SceneIndex::BonusLevel);
        ASSERT_NO_FATAL_FAILURE(Steps(bonus ? R"([{"expect": {"visible": "BonusButton"}}])"
                                            : R"([{"expect": {"hidden": "BonusButton"}}])"));

        ASSERT_NO_FATAL_FAILURE(Steps(R"([
            {"tap": "ContinueButton", "timeout": 2},
            {"until": {"page": "StartMenu"}, "timeout": 10}
        ])"));
        // After the last race, the next level; with one level only, round again from level 1.
        const int next = race < races ? 1 : (GameScenes::LevelCount() >= 2 ? 2 : 1);
        EXPECT_EQ(world.Scenes().ActiveSceneIndex(), SceneIndex::OfLevel(next));
        EXPECT_EQ(OnDisk().level, next);
        EXPECT_EQ(Profile().level, next);
    }
}

// The second race of a level offers the bonus level: its gun fires its pool down the track until
// the stop trigger, the win there changes only the race count, and continue returns to the level.
TEST_F(GameFlowScriptTest, BonusLevelFromTheResultsPageAndBack) {
    ASSERT_TRUE(world.Scenes().HasScene(SceneIndex::BonusLevel)) << "the game ships its bonus level";
    ASSERT_NO_FATAL_FAILURE(ThroughTheTutorial());
    ASSERT_NO_FATAL_FAILURE(Steps(R"([
        {"pilot": "follow"},
        {"tap": "PlayButton", "timeout": 2},
        {"until": {"page": "LevelWin"}, "timeout": 150},
        {"tap": "CollectButton"},
        {"wait": 3},
        {"expect": {"hidden": "BonusButton"}},
        {"tap": "ContinueButton", "timeout": 2},
        {"until": {"page": "StartMenu"}, "timeout": 10},
        {"tap": "PlayButton", "timeout": 2},
        {"until": {"page": "LevelWin"}, "timeout": 150},
        {"tap": "CollectButton"},
        {"wait": 3},
        {"expect": {"visible": "BonusButton"}},
        {"tap": "BonusButton"},
        {"until": {"scene": 1, "page": "StartMenu"}, "timeout": 10}
    ])"));
    const PlayerData before = OnDisk();
    EXPECT_EQ(before.level, 1);
    EXPECT_EQ(before.sublevel, 2);
    EXPECT_EQ(before.racesPlayed, 3);

    ASSERT_NO_FATAL_FAILURE(Steps(R"([
        {"tap": "PlayButton", "timeout": 2},
        {"until": {"page": "LevelWin"}, "timeout": 150}
    ])"));
    GameObject* pool = world.Find(BonusLevelShooter::PoolName);
    ASSERT_TRUE(pool);
    BonusLevelShooter* gun = world.FindObjectOfType<BonusLevelShooter>();
    ASSERT_TRUE(gun) << "the player's ship carries the gun";
    EXPECT_GT(gun->i, 0) << "the gun fired";
    EXPECT_FALSE(gun->Enabled()) << "the stop trigger disabled it";
    EXPECT_EQ(pool->GetTransform().ChildCount(), BonusLevelScene::PoolSize) << "pool missiles are never removed";
    ASSERT_NO_FATAL_FAILURE(Steps(R"([{"tap": "CollectButton"}, {"wait": 3}])"));
    const PlayerData after = OnDisk();
    EXPECT_EQ(after.racesPlayed, 4);
    EXPECT_EQ(after.level, 1);
    EXPECT_EQ(after.sublevel, 2);

    ASSERT_NO_FATAL_FAILURE(Steps(R"([
        {"tap": "ContinueButton", "timeout": 2},
        {"until": {"page": "StartMenu"}, "timeout": 10}
    ])"));
    EXPECT_EQ(world.Scenes().ActiveSceneIndex(), SceneIndex::OfLevel(1)) << "back to the player's level";
}

}  // namespace
}  // namespace starlane
