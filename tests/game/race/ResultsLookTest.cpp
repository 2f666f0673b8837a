/*
 * Plays whole races in a fixture and reads the results page they end on. One test checks the
 * place-to-text mapping directly. The other calls RaceToTheResults, which leaves the game on the
 * level-win page, and then compares the banner, the colours, the crown and the confetti between a
 * win and a third place. The look is taken from the race manager, so the race has to be over
 * before its state means anything.
 */
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Tags.h"
#include "game/race/ResultsConfetti.h"
#include "game/race/ResultsLook.h"

namespace starlane {
namespace {

using testing::RaceFixture;

TEST(ResultsLook, BannerText) {
    struct Case {
        int place;
        const char* text;
    };
    // Place 0 has no ordinal form and falls back to the neutral text.
    for (Case c :
         {Case{1, "You won!"}, Case{2, "2nd place"}, Case{3, "3rd place"}, Case{6, "6th place"}, Case{0, "Finished"}}) {
        EXPECT_EQ(ResultsLook::BannerText(c.place), c.text) << c.place;
    }
}

// A whole race through the game's own flow: the start button's StartRaceFunc and its countdown,
// `ahead` opponents crossing the finish trigger first, then the player's ship past the finish, so
// the race controller's finish raises the level-win event and the screen controller shows the
// results page.
void RaceToTheResults(RaceFixture& fixture, std::size_t ahead) {
    RaceManager& race = fixture.Race();
    race.StartRaceFunc();
    ASSERT_TRUE(fixture.world.RunUntil([&] { return !fixture.Game().gameOver; }, 60 * 30)) << "released";
    fixture.world.RunFrames(60);
    GameObject& finish = fixture.world.CreateObject("FinishTrigger");
    finish.SetTag(Tags::FinishLine);
    BoxCollider& trigger = finish.AddComponent<BoxCollider>(Vec3(1.0f));
    // The loop starts at entry 1, so `ahead` 2 sends entries 1 and 2 through the finish and the
    // list needs at least three entries. Calling the handler directly spares the test from flying
    // the opponents there.
    for (std::size_t i = 1; i <= ahead; ++i) race.agentList[i]->OnTriggerEnter(trigger);
    fixture.world.RunFrames(30);
    Transform& ship = race.spacePlayer->GetTransform();
    ship.SetPosition(Vec3(ship.Position().x, ship.Position().y, race.zPosFinish + 5.0f));
    ASSERT_TRUE(fixture.world.RunUntil([&] { return race.finished; }, 60)) << "the player finished";
    fixture.world.Frame();
    ASSERT_EQ(fixture.Game().currentState, GameManager::PageState::LevelWin);
}

TEST(ResultsLook, AWinAndALossLookDifferentOnTheResultsPage) {
    struct Case {
        const char* what;
        std::size_t ahead;
        const char* banner;
        bool won;
    };
    for (const Case& c : {Case{"a win", 0, "You won!", true}, Case{"third place", 2, "3rd place", false}}) {
        RaceFixture fixture;
        // A fatal assertion inside the helper returns from the helper alone, so this wrapper is
        // what stops the test before it reads a page that was not reached.
        ASSERT_NO_FATAL_FAILURE(RaceToTheResults(fixture, c.ahead)) << c.what;
        RaceManager& race = fixture.Race();
        ResultsLook& look = *race.resultsLook;
        ASSERT_TRUE(look.GetGameObject().ActiveInHierarchy()) << c.what << ": the look sits on the results page";
        EXPECT_EQ(look.banner->GetText(), c.banner) << c.what;
        EXPECT_EQ(look.banner->GetColor(), c.won ? look.winColour : look.placeColour) << c.what;
        EXPECT_EQ(look.panel->GetColor(), c.won ? look.winPanelColour : look.panelColour) << c.what;
        EXPECT_EQ(look.crown->ActiveInHierarchy(), c.won) << c.what;
        EXPECT_EQ(look.confetti->IsPlaying(), c.won) << c.what;
        // The stored position counts from zero: a win saves 0 and third place saves 2, the number
        // of ships ahead.
        EXPECT_EQ(fixture.world.Prefs().GetInt(RaceManager::LastPositionKey), static_cast<int>(c.ahead)) << c.what;

        // While a win shows, the crown pulses and the confetti bursts again every 2 s.
        float smallest = 10.0f;
        float largest = 0.0f;
        // 210 frames at 60 a second are 3.5 s, which covers the bursts at 0 s and 2 s but not the
        // one due at 4 s, hence the two bursts expected below.
        for (int frame = 0; frame < 210; ++frame) {
            fixture.world.Frame();
            const float scale = look.crown->GetTransform().LocalScale().x;
            smallest = std::min(smallest, scale);
            largest = std::max(largest, scale);
        }
        EXPECT_EQ(look.confetti->IsPlaying(), c.won) << c.what << ", 3.5 s later";
        EXPECT_EQ(look.confetti->Bursts(), c.won ? 2 : 0) << c.what;
        if (c.won) {
            EXPECT_NEAR(largest, 1.0f + ResultsLook::PulseScale, 0.01f);
            EXPECT_NEAR(smallest, 1.0f - ResultsLook::PulseScale, 0.01f);
        }
    }
}

}  // namespace
}  // namespace starlane
