#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/device/Haptics.h"
#include "engine/device/Input.h"
#include "engine/device/LinkOpener.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/GameScenes.h"
#include "game/core/SceneIndex.h"
#include "game/race/RaceFixture.h"
#include "game/ui/GameLinks.h"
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

// The link buttons of the about and configuration pages open the game's links through the link
// opener, a tap gives the click sound and the haptic tick, and the speed buttons step the time.
TEST(LevelScene, PageButtonsOpenTheirLinksAndGiveFeedback) {
    testing::RaceFixture fixture;
    World& world = fixture.world;
    std::vector<std::string> opened;
    world.GetSystem<LinkOpener>().SetOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    std::string error;
    const std::optional<GameLinks> links = GameLinks::Load(GameLinks::DefaultFile(), error);
    ASSERT_TRUE(links) << error;
    ASSERT_TRUE(testing::TapByName(world, "ConsentAcceptButton"));
    ASSERT_TRUE(testing::TapByName(world, "ConsentOkButton"));

    fixture.Game().GoAbout();
    // A tap anywhere may give its own pulse (the gadget's touch area does): a button adds one.
    Haptics& haptics = world.GetSystem<Haptics>();
    haptics.ClearHistory();
    ASSERT_TRUE(testing::TapByName(world, "AboutContent"));
    const std::size_t elsewhere = haptics.History().size();
    const std::pair<const char*, std::string> aboutCases[] = {{"RateUsButton", links->rateUs},
                                                              {"MoreGamesButton", links->moreGames},
                                                              {"PrivacyLinkButton", links->privacy},
                                                              {"PlatformPrivacyButton", links->platformPrivacy},
                                                              {"AnalyticsPrivacyButton", links->analyticsTerms},
                                                              {"InstagramButton", links->instagram},
                                                              {"FacebookButton", links->facebookApp},
                                                              {"TwitterButton", links->twitter},
                                                              {"YoutubeButton", links->youtube},
                                                              {"HomePageButton", links->home}};
    for (const auto& [name, url] : aboutCases) {
        opened.clear();
        haptics.ClearHistory();
        ASSERT_TRUE(testing::TapByName(world, name));
        ASSERT_FALSE(opened.empty()) << name;
        EXPECT_EQ(opened.front(), url) << name;
        ASSERT_EQ(haptics.History().size(), elsewhere + 1) << name;
        for (const HapticRecord& pulse : haptics.History()) EXPECT_EQ(pulse.kind, HapticKind::Selection);
        GameObject* click = world.Find("ButtonClick");
        ASSERT_NE(click, nullptr);
        EXPECT_TRUE(click->GetComponent<AudioSource>()->IsPlaying()) << name;
    }

    ASSERT_TRUE(testing::TapByName(world, "SpeedUpButton"));
    ASSERT_TRUE(testing::TapByName(world, "SpeedUpButton"));
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 3.0f);
    EXPECT_EQ(world.Find("SpeedText")->GetComponent<ui::Text>()->GetText(), "3");
    ASSERT_TRUE(testing::TapByName(world, "SpeedOneButton"));
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 1.0f);

    fixture.Game().GoConfig();
    const std::pair<const char*, std::string> configCases[] = {{"PrivacyPolicyButton", links->privacy},
                                                               {"AnalyticsTermsButton", links->analyticsTerms}};
    for (const auto& [name, url] : configCases) {
        opened.clear();
        ASSERT_TRUE(testing::TapByName(world, name));
        EXPECT_EQ(opened, std::vector<std::string>{url}) << name;
    }
}

}  // namespace
}  // namespace starlane
