#include "game/flow/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "engine/device/Analytics.h"
#include "engine/device/Haptics.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/World.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/GameScenes.h"
#include "game/core/SceneIndex.h"
#include "game/flow/BackPressHandler.h"
#include "game/flow/GameFixture.h"
#include "game/flow/Player.h"
#include "game/flow/SaveSystem.h"
#include "support/QuietWorld.h"
#include "support/TapByName.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

using Page = GameManager::PageState;

// SetPageState's table, written out as the pages should look: shop, game over, results, start
// menu, about, configuration, map, and the back key's flag. 1 shown, 0 hidden, - left as it was.
struct PageCase {
    Page state;
    const char* row;
};

class PageTable : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageTable, ShowsThePagesOfTheState) {
    const PageCase c = GetParam();
    testing::GameFixture fixture(testing::GameFixture::Answered(2, 0));
    GameManager& game = fixture.Game();
    const std::array<Ref<GameObject>, 7> pages{game.ShopMenu, game.GameOverMenu,  game.LevelWinMenu,
                                               game.MainMenu, game.AboutPageMenu, game.ConfigurationMenu,
                                               game.MapMenu};
    // Every page shown and the back key off before, so "left as it was" shows as shown / off.
    for (const Ref<GameObject>& page : pages) page->SetActive(true);
    game.mOnBackPress->activated = false;
    game.killCounter->SetActive(false);

    game.SetPageState(c.state);
    EXPECT_EQ(game.currentState, c.state);
    if (c.state == Page::Play) {
        EXPECT_TRUE(game.MainMenu->ActiveSelf()) << "the start menu fades out first";
        fixture.world.RunFrames(70);
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const bool expected = c.row[i] != '0';
        EXPECT_EQ(pages[i]->ActiveSelf(), expected) << "page " << i << " of row " << c.row;
    }
    EXPECT_EQ(game.mOnBackPress->activated, c.row[7] == '1');
    EXPECT_EQ(game.joystick->ActiveSelf(), c.state == Page::Play);
    EXPECT_TRUE(game.killCounter->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(EveryState, PageTable,
                         ::testing::Values(PageCase{Page::None, "00000000"}, PageCase{Page::Play, "00000001"},
                                           PageCase{Page::LevelWin, "00100001"}, PageCase{Page::StartMenu, "00010001"},
                                           PageCase{Page::Menu, "------00"}, PageCase{Page::Shop, "10000001"},
                                           PageCase{Page::GameOver, "01000001"},
                                           PageCase{Page::Configuration, "00000101"},
                                           PageCase{Page::AboutPage, "00001001"}, PageCase{Page::MapPage, "00000011"},
                                           PageCase{Page::ExitGame, "------00"}),
                         [](const ::testing::TestParamInfo<PageCase>& info) {
                             return GameManager::PageStateName(info.param.state);
                         });

// A race start fades the shown start menu out and hides it a second later; while it fades, its
// buttons do nothing (a second press of Play starts no second race). A hidden menu stays hidden.
TEST(GameManager, RaceStartFadesTheStartMenuOutAndItsButtonsWait) {
    testing::GameFixture fixture(testing::GameFixture::Answered(2, 0));
    World& world = fixture.world;
    GameManager& game = fixture.Game();
    world.RunFrames(90);  // faded in, buttons in place
    ui::Image& play = *world.Find("PlayButton")->GetComponent<ui::Image>();
    ASSERT_FLOAT_EQ(play.GetColor().a, 1.0f);
    ASSERT_TRUE(testing::TapByName(world, "PlayButton"));
    ASSERT_EQ(game.currentState, Page::Play);
    const int startsBefore = static_cast<int>(world.GetSystem<Analytics>().Events().size());
    const GameObject* ship = &fixture.scene.race->spacePlayer->GetGameObject();
    world.RunFrames(20);
    EXPECT_TRUE(game.MainMenu->ActiveSelf());
    EXPECT_LT(play.GetColor().a, 0.8f) << "fading";
    ASSERT_TRUE(testing::TapByName(world, "PlayButton"));
    ASSERT_TRUE(testing::TapByName(world, "ShopButton"));
    EXPECT_EQ(game.currentState, Page::Play) << "the fading menu's buttons wait";
    EXPECT_EQ(static_cast<int>(world.GetSystem<Analytics>().Events().size()), startsBefore);
    EXPECT_EQ(&fixture.scene.race->spacePlayer->GetGameObject(), ship) << "the same race";
    world.RunFrames(45);
    EXPECT_FALSE(game.MainMenu->ActiveSelf()) << "hidden a second after the start";

    // Back on the menu it fades in again; hidden, a race start leaves it hidden.
    game.RotateHome();
    world.Frame();
    EXPECT_LT(play.GetColor().a, 0.1f);
    world.RunFrames(70);
    EXPECT_FLOAT_EQ(play.GetColor().a, 1.0f);
    game.MainMenu->SetActive(false);
    game.SetPageState(Page::Play);
    world.RunFrames(70);
    EXPECT_FALSE(game.MainMenu->ActiveSelf());
    EXPECT_FLOAT_EQ(play.GetColor().a, 1.0f) << "no fade ran on the hidden menu";
}

TEST(GameManager, PageNamesReadBack) {
    for (int i = 0; i < GameManager::PageCount; ++i) {
        const Page state = static_cast<Page>(i);
        EXPECT_EQ(GameManager::PageStateFromName(GameManager::PageStateName(state)), state);
    }
    EXPECT_FALSE(GameManager::PageStateFromName("Lobby").has_value());
}

// The results of a won race with three marks per level (N = 3), by the scene it was won in.
struct WinCase {
    const char* name;
    int buildIndex;
    int level, sublevel;
    int levelAfter, sublevelAfter;
    /// Marks shown after the win (1) or hidden (0); the mark of the race just won starts empty.
    const char* marks;
    int wonMark;
    bool celebration;
    bool bonusAfterCollect;
};

class RaceWin : public ::testing::TestWithParam<WinCase> {};

TEST_P(RaceWin, AdvancesTheProfileAndCollectCreditsTheDiamondsPlusTen) {
    const WinCase c = GetParam();
    testing::GameFixture fixture(testing::GameFixture::Answered(c.level, c.sublevel), c.buildIndex);
    GameManager& game = fixture.Game();
    ASSERT_EQ(game.nextLevelProgress.size(), 3u);
    game.currentLevelDiamonds = 7;
    game.gameOver = false;
    fixture.world.Frame();
    EXPECT_EQ(game.coins->GetText(), "7") << "the counter shows the race's diamonds with the profile's";

    game.OnLevelWin();
    fixture.world.Frame();
    EXPECT_EQ(game.coins->GetText(), "7") << "until they are collected";
    EXPECT_EQ(fixture.OnDisk().level, c.levelAfter) << "saved before anything is pressed";
    EXPECT_EQ(fixture.OnDisk().sublevel, c.sublevelAfter);
    EXPECT_EQ(fixture.Profile().racesPlayed, 1);
    EXPECT_EQ(game.currentState, Page::LevelWin);
    EXPECT_TRUE(game.gameOver);
    EXPECT_EQ(game.collectBtnText->GetText(), "x17");
    EXPECT_TRUE(game.collectButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(game.continueButton->GetGameObject().ActiveSelf());
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(game.nextLevelProgress[i]->ActiveSelf(), c.marks[i] == '1') << "mark " << i;
    ui::Image& won = *game.nextLevelProgress[static_cast<std::size_t>(c.wonMark)]->GetComponent<ui::Image>();
    EXPECT_FLOAT_EQ(won.GetFillAmount(), 0.0f);

    game.CollectBtn();
    EXPECT_EQ(fixture.Profile().coins, 7) << "the race's diamonds at once";
    fixture.world.RunFrames(70);
    EXPECT_FLOAT_EQ(won.GetFillAmount(), 1.0f) << "the mark fills in about a second";
    EXPECT_EQ(game.lastSublevelPS->IsPlaying(), c.celebration);
    fixture.world.RunFrames(170);
    EXPECT_EQ(fixture.Profile().coins, 17) << "and ten more by the flying icons";
    EXPECT_EQ(fixture.OnDisk().coins, 17);
    EXPECT_EQ(game.coins->GetText(), "17") << "the counter shows what is banked, the race's diamonds once";
    EXPECT_FALSE(game.collectButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(game.continueButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(game.playAgainBtn->GetGameObject().ActiveSelf());
    EXPECT_EQ(game.bonusLvlBtn->GetGameObject().ActiveSelf(), c.bonusAfterCollect);
}

INSTANTIATE_TEST_SUITE_P(
    ThreeMarks, RaceWin,
    ::testing::Values(WinCase{"FirstRace", SceneIndex::OfLevel(2), 2, 0, 2, 1, "100", 0, false, false},
                      WinCase{"SecondRace", SceneIndex::OfLevel(2), 2, 1, 2, 2, "110", 1, false, true},
                      WinCase{"LastRace", SceneIndex::OfLevel(2), 2, 2, 3, 0, "111", 2, true, false},
                      WinCase{"Tutorial", SceneIndex::FirstScene, 0, 0, 1, 0, "100", 0, true, false},
                      WinCase{"Bonus", SceneIndex::BonusLevel, 4, 1, 4, 1, "100", 0, true, false}),
    [](const ::testing::TestParamInfo<WinCase>& info) { return info.param.name; });

// After the collect, continue does nothing for a second, then loads the scene of the profile's
// level: the next race, or the next level once the last race of a level is won.
TEST(GameManager, ContinueWaitsOneSecondThenLoadsTheNextLevel) {
    testing::GameFixture fixture(testing::GameFixture::Answered(2, 2));
    GameManager& game = fixture.Game();
    game.OnLevelWin();
    game.CollectBtn();
    ui::Button& proceed = *game.continueButton;
    EXPECT_FALSE(proceed.IsInteractable());
    fixture.world.RunFrames(54);
    EXPECT_FALSE(proceed.IsInteractable()) << "0.9 s after the collect";
    fixture.world.RunFrames(12);
    EXPECT_TRUE(proceed.IsInteractable());
    game.ContinueBtn();
    fixture.world.Frame();
    EXPECT_EQ(fixture.world.Scenes().ActiveSceneIndex(), SceneIndex::OfLevel(3));
}

// Replay undoes the advance: back one race, or after a completed level back to it with the
// sublevel one past its last race.
TEST(GameManager, PlayAgainUndoesTheAdvanceAndReloads) {
    struct Case {
        int sublevel;
        int levelAfter, sublevelAfter;
    };
    for (const Case c : {Case{0, 2, 0}, Case{2, 2, 3}}) {
        testing::GameFixture fixture(testing::GameFixture::Answered(2, c.sublevel));
        fixture.Game().OnLevelWin();
        fixture.Game().CollectBtn();
        fixture.Game().PlayAgain();
        fixture.world.Frame();
        EXPECT_EQ(fixture.OnDisk().level, c.levelAfter) << "sublevel " << c.sublevel;
        EXPECT_EQ(fixture.OnDisk().sublevel, c.sublevelAfter) << "sublevel " << c.sublevel;
        EXPECT_EQ(fixture.OnDisk().racesPlayed, 1) << "the race stays counted";
        EXPECT_EQ(fixture.world.Scenes().ActiveSceneIndex(), SceneIndex::OfLevel(2));
    }
}

// Completing the last level of the build goes one past it; continue then wraps to level 1.
TEST(GameManager, LastLevelWrapsToLevelOne) {
    testing::GameFixture fixture(testing::GameFixture::Answered(4, 2), SceneIndex::OfLevel(4), 6);
    fixture.Game().OnLevelWin();
    EXPECT_EQ(fixture.OnDisk().level, 5);
    fixture.Game().CollectBtn();
    fixture.Game().ContinueBtn();
    fixture.world.Frame();
    EXPECT_EQ(fixture.world.Scenes().ActiveSceneIndex(), SceneIndex::OfLevel(1));
    EXPECT_EQ(fixture.OnDisk().level, 1);
    EXPECT_EQ(fixture.OnDisk().sublevel, 0);
}

// A lost race banks none of its diamonds, and the counter stops showing them.
TEST(GameManager, LostRaceShowsTheGameOverPage) {
    testing::GameFixture fixture(testing::GameFixture::Answered(2, 0));
    fixture.Game().gameOver = false;
    fixture.Game().currentLevelDiamonds = 5;
    RaceManager::OnLevelFinish(fixture.world).Raise();
    EXPECT_EQ(fixture.Game().currentState, Page::GameOver);
    EXPECT_TRUE(fixture.Game().gameOver);
    fixture.world.Frame();
    EXPECT_EQ(fixture.Game().coins->GetText(), "0");
    EXPECT_EQ(fixture.OnDisk().coins, 0);
}

// Every credit is saved at once and shown on its counter; a negative credit spends.
TEST(GameManager, CreditsAreSavedAndShown) {
    testing::GameFixture fixture(testing::GameFixture::Answered(2, 0));
    GameManager& game = fixture.Game();
    game.OnCoinCollect(12);
    game.OnCoinCollect(-5);
    game.OnKillCollect();
    EXPECT_EQ(fixture.OnDisk().coins, 7);
    EXPECT_EQ(fixture.OnDisk().killcounter, 1);
    EXPECT_EQ(game.coins->GetText(), "7");
    EXPECT_EQ(game.killCounterText->GetText(), "1");
}

// A new player is asked first; accepting gives both consents, answers the question and is saved,
// and the next scene does not ask again.
TEST(GameManager, FirstStartAsksAndTheAnswerIsSaved) {
    testing::GameFixture fixture{PlayerData()};
    EXPECT_TRUE(fixture.Shown("GdprRequest"));
    EXPECT_FALSE(fixture.Shown("GdprAnswered"));
    ASSERT_TRUE(testing::TapByName(fixture.world, "ConsentAcceptButton"));
    EXPECT_FALSE(fixture.Shown("GdprRequest"));
    EXPECT_TRUE(fixture.Shown("GdprAnswered"));
    const PlayerData saved = fixture.OnDisk();
    EXPECT_FALSE(saved.firstLaunch);
    EXPECT_TRUE(saved.analyticsTrack);
    EXPECT_TRUE(saved.adsTrack);
    fixture.world.LoadScene(SceneIndex::OfLevel(2));
    fixture.world.Frame();
    EXPECT_FALSE(fixture.Shown("GdprPopUp"));
}

// No progression event is sent before the first-start question is answered, nor while the
// player declines analytics.
TEST(GameManager, AnalyticsStaySilentWithoutConsent) {
    struct Case {
        const char* label;
        bool firstLaunch;
        bool analyticsTrack;
        std::size_t events;
    };
    for (const Case& c :
         {Case{"unanswered", true, true, 0}, Case{"declined", false, false, 0}, Case{"allowed", false, true, 1}}) {
        SCOPED_TRACE(c.label);
        PlayerData profile;
        profile.firstLaunch = c.firstLaunch;
        profile.analyticsTrack = c.analyticsTrack;
        testing::GameFixture fixture(profile);
        fixture.scene.race->StartRaceFunc();
        EXPECT_EQ(fixture.world.GetSystem<Analytics>().Events().size(), c.events);
        EXPECT_EQ(std::filesystem::exists(fixture.folder / Analytics::FileName), c.events > 0);
    }
}

// The game's first level scene with a data folder, as a player starts it.
struct LevelWithSaves {
    LevelWithSaves() : world(Settings(folder)) {
        GameScenes::Register(world);
        world.LoadScene(SceneIndex::OfLevel(1));
        world.Frame();
    }
    static WorldSettings Settings(const testing::TempFolder& folder) {
        WorldSettings settings = testing::QuietSettings();
        settings.dataFolder = folder.Path();
        return settings;
    }
    PlayerData OnDisk() const {
        std::optional<std::vector<unsigned char>> bytes = AtomicFile::Read(folder / "save.dat");
        if (!bytes) return PlayerData();
        return SaveSystem::Decode(*bytes).data.value_or(PlayerData());
    }
    int LightPulses() {
        const std::deque<HapticRecord>& history = world.GetSystem<Haptics>().History();
        return static_cast<int>(std::count_if(history.begin(), history.end(),
                                              [](const HapticRecord& r) { return r.kind == HapticKind::Light; }));
    }

    testing::TempFolder folder;
    World world;
};

// The name input's change goes to the scene's profile; the special name's diamonds are credited
// through the screen controller (its light pulse, the balance, the save, the diamond display), any other name only
// sets and saves the name. Names are compared without printing them.
TEST(GameManager, SpecialNameCreditsItsDiamondsThroughTheScreenController) {
    Log log;
    const ProfileSettings settings = ProfileSettings::Load(ProfileSettings::DefaultFile(), log);
    ASSERT_FALSE(settings.specialName.empty());
    std::string upper = settings.specialName;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    struct Case {
        const char* label;
        std::string name;
        int credited;
    };
    for (const Case& c : {Case{"special name", settings.specialName, 5000}, Case{"other letter case", upper, 0},
                          Case{"other name", "Ada", 0}}) {
        SCOPED_TRACE(c.label);
        LevelWithSaves level;
        GameManager* game = GameManager::Instance(level.world);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->player);
        Player& player = *game->player;
        player.coins = 40;
        level.world.GetSystem<Haptics>().ClearHistory();
        player.ChangePlayerName(c.name);
        EXPECT_EQ(player.coins, 40 + c.credited);
        EXPECT_EQ(level.LightPulses(), c.credited > 0 ? 1 : 0) << "the screen controller's pulse for a credit";
        ASSERT_TRUE(game->coins);
        if (c.credited > 0) EXPECT_EQ(game->coins->GetText(), std::to_string(40 + c.credited)) << "the diamond display";
        const PlayerData saved = level.OnDisk();
        EXPECT_EQ(saved.coins, 40 + c.credited);
        EXPECT_TRUE(saved.playerName == c.name);
    }
}

}  // namespace
}  // namespace starlane
