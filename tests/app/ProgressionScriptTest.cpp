#include <gtest/gtest.h>

#include "app/PlayCommand.h"
#include "engine/scene/World.h"
#include "game/content/GameScenes.h"
#include "game/core/SceneIndex.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveSystem.h"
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

}  // namespace
}  // namespace starlane
