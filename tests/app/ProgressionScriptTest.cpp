#include <gtest/gtest.h>

#include "app/PlayCommand.h"
#include "engine/scene/World.h"
#include "game/content/GameScenes.h"
#include "game/core/SceneIndex.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveSystem.h"
#include "game/flow/ScrollSnapRect.h"
#include "game/race/RaceManager.h"
#include "game/ships/SpacePlayer.h"
#include "game/sim/HeadlessHost.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

// A player with 200 diamonds from earlier races opens the real game headless and, by script,
// pages the reward list, buys a ship in the shop, chooses it, picks a level on the map and races.
TEST(ProgressionScript, BuysAShipChoosesItPicksALevelAndRacesWithIt) {
    testing::TempFolder folder;
    PlayerData profile;
    profile.firstLaunch = false;
    profile.level = 1;
    profile.sublevel = 2;
    profile.coins = 200;
    profile.racesPlayed = 4;
    World world(WorldSettings{.dataFolder = folder.Path(), .seed = 3, .logToStderr = false});
    ASSERT_TRUE(SaveSystem(folder.Path(), world.GetLog()).Save(profile));
    HeadlessHost host{world, 270, 480};
    ScriptDriver driver{world, host, ScriptDriver::Settings()};
    OpenGame(world);

    std::string error;
    std::optional<Script> script = Script::Parse(R"([
        {"until": {"page": "StartMenu", "scene": 2}, "timeout": 5},
        {"expect": {"visible": ["RewardList", "RewardNextButton"]}},
        {"tap": "RewardNextButton"},
        {"wait": 1},
        {"tap": "ShopButton"},
        {"expect": {"page": "Shop", "visible": "ShopPlayWithButton"}},
        {"tap": "ShopShip-nave1"},
        {"expect": {"text": {"ShopPrice": "150"}, "visible": "ShopBuyButton", "hidden": "ShopPlayWithButton"}},
        {"tap": "ShopBuyButton"},
        {"expect": {"saved": {"coins": 50, "currentNave": "nave1"}, "visible": "ShopPlayWithButton"}},
        {"tap": "ShopPlayWithButton"},
        {"expect": {"page": "StartMenu"}},
        {"tap": "MapButton"},
        {"tap": "MapLevel1"},
        {"tap": "MapPlayButton"},
        {"until": {"page": "StartMenu", "scene": 2}, "timeout": 5},
        {"expect": {"saved": {"level": 1, "sublevel": 0, "coins": 50, "currentNave": "nave1"}}},
        {"tap": "PlayButton"},
        {"wait": 1}
    ])",
                                                 "steps", error);
    ASSERT_TRUE(script) << error;
    const ScriptOutcome outcome = driver.Run(*script);
    ASSERT_EQ(outcome.status, ScriptOutcome::Status::Passed) << outcome.message;

    const PlayerData saved = SaveSystem(folder.Path(), world.GetLog()).LoadPlayer().value_or(PlayerData());
    EXPECT_EQ(*saved.unlockedNaves, (std::vector<std::string>{"nave0", "nave1"}));
    RaceManager* race = world.FindObjectOfType<RaceManager>();
    ASSERT_TRUE(race && race->spacePlayer);
    ASSERT_TRUE(race->spacePlayer->meshObject);
    EXPECT_EQ(race->spacePlayer->meshObject->Name(), "nave1");
}

// Swipes on the reward list through the real touch routing: a quick one pages on, a slow one or
// one of a page or more snaps to the nearest page.
TEST(ProgressionScript, SwipesPageTheRewardListByTheFastSwipeRule) {
    testing::TempFolder folder;
    PlayerData profile;
    profile.firstLaunch = false;
    profile.level = 1;
    World world(WorldSettings{.dataFolder = folder.Path(), .seed = 3, .logToStderr = false});
    ASSERT_TRUE(SaveSystem(folder.Path(), world.GetLog()).Save(profile));
    HeadlessHost host{world, 270, 480};
    ScriptDriver driver{world, host, ScriptDriver::Settings()};
    OpenGame(world);
    std::string error;
    const auto run = [&](const std::string& steps) {
        std::optional<Script> script = Script::Parse(steps, "steps", error);
        ASSERT_TRUE(script) << error;
        const ScriptOutcome outcome = driver.Run(*script);
        ASSERT_EQ(outcome.status, ScriptOutcome::Status::Passed) << outcome.message;
    };
    run(R"([{"until": {"page": "StartMenu", "scene": 2}, "timeout": 5}])");
    ScrollSnapRect* list = world.FindObjectOfType<ScrollSnapRect>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->CurrentPage(), 0);
    // Each row: the swipe (fractions of the list's width, seconds) and the page it ends on (-1:
    // the last, as a quick swipe back from the first wraps around).
    struct Case {
        const char* steps;
        int page;
    };
    const Case cases[] = {
        {R"([{"swipe": "RewardList", "by": [-0.3, 0], "seconds": 0.2}, {"wait": 1}])", 1},
        {R"([{"swipe": "RewardList", "by": [-0.3, 0], "seconds": 1}, {"wait": 1}])", 1},
        {R"([{"swipe": "RewardList", "by": [0.3, 0], "seconds": 0.15}, {"wait": 1}])", 0},
        {R"([{"swipe": "RewardList", "by": [0.3, 0], "seconds": 0.15}, {"wait": 1}])", -1},
        {R"([{"swipe": "RewardList", "by": [-0.1, 0], "seconds": 0.1}, {"wait": 1}])", -1},
    };
    for (const Case& c : cases) {
        run(c.steps);
        EXPECT_EQ(list->CurrentPage(), c.page < 0 ? list->EntryCount() - 1 : c.page) << c.steps;
        EXPECT_FALSE(list->Lerping()) << c.steps;
    }
}

}  // namespace
}  // namespace starlane
