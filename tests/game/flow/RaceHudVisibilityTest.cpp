#include <gtest/gtest.h>

#include "../race/RaceFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/BackPressHandler.h"
#include "game/flow/RaceHudVisibility.h"

namespace starlane {
namespace {

using testing::RaceFixture;
using Page = GameManager::PageState;

// The race page (and the place text on it) shows only on the Play page with no pop-up over it.
TEST(RaceHudVisibility, TheRacePageShowsOnlyUnderNoOtherPage) {
    struct Case {
        const char* what;
        Page page;
        bool exitPopUp;
        bool shown;
    };
    for (const Case& c :
         {Case{"racing", Page::Play, false, true}, Case{"results", Page::LevelWin, false, false},
          Case{"game over", Page::GameOver, false, false}, Case{"start menu", Page::StartMenu, false, false},
          Case{"the exit question over the race", Page::Play, true, false},
          Case{"settings", Page::Configuration, false, false}}) {
        RaceFixture fixture;
        fixture.Game().GdprPopUp->SetActive(false);  // the first-start question answered
        RaceManager& race = fixture.Race();
        race.StartRaceFunc();
        fixture.world.RunFrames(2);
        ASSERT_TRUE(race.positionText->GetGameObject().ActiveInHierarchy()) << "the race shows its place";
        fixture.Game().SetPageState(c.page);
        if (c.exitPopUp) fixture.Game().mOnBackPress->exitPopUp->SetActive(true);
        fixture.world.Frame();
        EXPECT_EQ(race.positionText->GetGameObject().ActiveInHierarchy(), c.shown) << c.what;
        EXPECT_EQ(race.progressBar->GetGameObject().ActiveInHierarchy(), c.shown) << c.what;
        if (c.exitPopUp) {
            fixture.Game().mOnBackPress->exitPopUp->SetActive(false);
            fixture.world.Frame();
            EXPECT_TRUE(race.positionText->GetGameObject().ActiveInHierarchy()) << "back once the question goes";
        }
    }
}

// The level-finish event (a lost race) puts the game-over page up with nothing of the race page
// behind it.
TEST(RaceHudVisibility, NothingOfTheRaceShowsBehindTheGameOverPage) {
    RaceFixture fixture;
    RaceManager& race = fixture.Race();
    race.StartRaceFunc();
    fixture.world.RunFrames(2);
    RaceManager::OnLevelFinish(fixture.world).Raise();
    fixture.world.Frame();
    ASSERT_EQ(fixture.Game().currentState, Page::GameOver);
    EXPECT_FALSE(race.positionText->GetGameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace starlane
