#include "game/flow/BackPressHandler.h"

#include <gtest/gtest.h>

#include "engine/device/Application.h"
#include "game/flow/GameFixture.h"
#include "support/TapByName.h"

namespace starlane {
namespace {

using Page = GameManager::PageState;

// The back key on each page, with no pop-up open: ask before quitting on the start menu and in a
// race, go home from a secondary page, nothing elsewhere.
struct BackCase {
    Page page;
    bool asksToQuit;
    Page pageAfter;
};

class BackOnPage : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackOnPage, FollowsThePagesRule) {
    const BackCase c = GetParam();
    testing::GameFixture fixture(testing::GameFixture::Answered(2, 0));
    GameManager& game = fixture.Game();
    game.SetPageState(c.page);
    game.gameOver = false;
    fixture.PressEscape();
    EXPECT_EQ(fixture.Shown("ExitPopUp"), c.asksToQuit);
    EXPECT_EQ(game.currentState, c.pageAfter);
    if (c.pageAfter != c.page) EXPECT_TRUE(game.gameOver) << "home sets gameOver";
    EXPECT_FALSE(fixture.world.GetSystem<Application>().QuitRequested()) << "never quits without asking";
}

INSTANTIATE_TEST_SUITE_P(
    EveryPage, BackOnPage,
    ::testing::Values(BackCase{Page::Play, true, Page::Play}, BackCase{Page::StartMenu, true, Page::StartMenu},
                      BackCase{Page::Shop, false, Page::StartMenu},
                      BackCase{Page::Configuration, false, Page::StartMenu},
                      BackCase{Page::AboutPage, false, Page::StartMenu},
                      BackCase{Page::MapPage, false, Page::StartMenu}, BackCase{Page::None, false, Page::None},
                      BackCase{Page::LevelWin, false, Page::LevelWin}, BackCase{Page::Menu, false, Page::Menu},
                      BackCase{Page::GameOver, false, Page::GameOver}, BackCase{Page::ExitGame, false, Page::ExitGame}),
    [](const ::testing::TestParamInfo<BackCase>& info) { return GameManager::PageStateName(info.param.page); });

// During a race a second press closes the question and the race goes on; the quit button quits.
TEST(BackPressHandler, SecondPressClosesTheExitPopUpAndQuitQuits) {
    testing::GameFixture fixture(testing::GameFixture::Answered(2, 0));
    fixture.scene.race->StartRaceFunc();
    fixture.PressEscape();
    ASSERT_TRUE(fixture.Shown("ExitPopUp"));
    fixture.PressEscape();
    EXPECT_FALSE(fixture.Shown("ExitPopUp"));
    EXPECT_EQ(fixture.Game().currentState, Page::Play);
    fixture.PressEscape();
    ASSERT_TRUE(testing::TapByName(fixture.world, "ExitQuitButton"));
    EXPECT_TRUE(fixture.world.GetSystem<Application>().QuitRequested());
}

// On the first-start question the back key quits at once, whatever page is under it.
TEST(BackPressHandler, FirstStartScreenQuitsAtOnce) {
    testing::GameFixture fixture{PlayerData()};
    ASSERT_TRUE(fixture.Shown("GdprRequest"));
    fixture.Game().SetPageState(Page::Shop);
    fixture.PressEscape();
    EXPECT_TRUE(fixture.world.GetSystem<Application>().QuitRequested());
}

// The privacy pop-ups come first: the overview closes the dialog and does nothing else; on the
// manage page back confirms the choice, and on the page of a declined consent it saves and closes.
TEST(BackPressHandler, PrivacyPopUpsCloseFirst) {
    testing::GameFixture fixture(testing::GameFixture::Answered(2, 0));
    GameManager& game = fixture.Game();
    ASSERT_TRUE(testing::TapByName(fixture.world, "ConfigButton"));
    ASSERT_TRUE(testing::TapByName(fixture.world, "PrivacyButton"));
    ASSERT_TRUE(fixture.Shown("DatenschutzAll"));
    fixture.PressEscape();
    EXPECT_FALSE(fixture.Shown("PrivacyDialog"));
    EXPECT_EQ(game.currentState, Page::Configuration) << "the page stays";

    ASSERT_TRUE(testing::TapByName(fixture.world, "PrivacyButton"));
    ASSERT_TRUE(testing::TapByName(fixture.world, "PrivacyManageButton"));
    ASSERT_TRUE(testing::TapByName(fixture.world, "AnalyticsToggle"));
    fixture.PressEscape();
    EXPECT_TRUE(fixture.Shown("SadGdpr")) << "back pressed the confirm button";
    EXPECT_FALSE(fixture.Shown("ToggleSite"));
    fixture.PressEscape();
    EXPECT_FALSE(fixture.Shown("PrivacyDialog")) << "back pressed the save button";
    EXPECT_FALSE(fixture.OnDisk().analyticsTrack);
    EXPECT_EQ(game.currentState, Page::Configuration);
}

}  // namespace
}  // namespace starlane
