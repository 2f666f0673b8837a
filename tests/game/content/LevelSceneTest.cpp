#include <gtest/gtest.h>

#include "engine/device/Input.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/GameScenes.h"
#include "game/core/SceneIndex.h"
#include "game/race/RaceFixture.h"
#include "support/QuietWorld.h"
#include "support/TapByName.h"

namespace starlane {
namespace {

TEST(LevelScene, NoEffectPlaysBeforeTheRace) {
    World world(testing::QuietSettings());
    GameScenes::Register(world);
    ASSERT_TRUE(world.Scenes().HasScene(SceneIndex::OfLevel(1)));
    world.LoadScene(SceneIndex::OfLevel(1));
    world.RunFrames(30);
    std::vector<ParticleEffect*> effects = world.FindObjectsOfType<ParticleEffect>();
    ASSERT_FALSE(effects.empty());
    for (ParticleEffect* effect : effects) EXPECT_FALSE(effect->IsPlaying()) << effect->Name() << " plays on the menu";
}

// The pages as a player meets them: a new player answers the consent question, a tap on the play
// button starts the race, and the finish brings up the results page that holds the rows the race
// fills.
TEST(LevelScene, PlayButtonStartsTheRaceAndTheFinishShowsTheResults) {
    testing::RaceFixture fixture;
    GameManager& game = fixture.Game();
    using Page = GameManager::PageState;
    ASSERT_EQ(game.currentState, Page::StartMenu);
    ASSERT_NE(fixture.world.Find("ConsentAcceptButton"), nullptr) << "a new player is asked first";
    ASSERT_TRUE(testing::TapByName(fixture.world, "ConsentAcceptButton"));
    ASSERT_TRUE(testing::TapByName(fixture.world, "ConsentOkButton"));
    ASSERT_TRUE(testing::TapByName(fixture.world, "PlayButton"));
    EXPECT_EQ(game.currentState, Page::Play);
    ASSERT_TRUE(fixture.Race().spacePlayer) << "the field is set up";

    fixture.Race().FinishAnimation(*fixture.Race().spacePlayer);
    EXPECT_EQ(game.currentState, Page::LevelWin);
    GameObject* results = game.LevelWinMenu.Get();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->ActiveInHierarchy());
    EXPECT_FALSE(game.MainMenu->ActiveInHierarchy());
    ASSERT_FALSE(fixture.Race().winnersNames.empty());
    for (const Ref<ui::Text>& row : fixture.Race().winnersNames)
        EXPECT_TRUE(row->GetTransform().IsChildOf(results->GetTransform()));
}

}  // namespace
}  // namespace starlane
