#include <gtest/gtest.h>

#include <set>

#include "RaceFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Tags.h"
#include "game/race/CSVnames.h"
#include "game/race/CountdownUI.h"

namespace starlane {
namespace {

using testing::RaceFixture;
using testing::RaceLevel;

TEST(RaceManager, PlaceToString) {
    struct Case {
        int place;
        const char* text;
    };
    for (Case c : {Case{-1, ""}, Case{0, ""}, Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{4, "4th"},
                   Case{11, "11th"}, Case{12, "12th"}, Case{13, "13th"}, Case{21, "21st"}, Case{22, "22nd"},
                   Case{23, "23rd"}, Case{111, "111st"}}) {
        EXPECT_EQ(RaceManager::PlaceToString(c.place), c.text) << c.place;
    }
}

TEST(RaceManager, PlaceComparerOrdersByRecordedZLargestFirst) {
    struct Case {
        float za, zb;
        int sign;
    };
    RaceFixture fixture;
    RaceManager& race = fixture.Race();
    race.SetAgentStartPosition();
    SpaceAgent& a = *race.agentList[0];
    SpaceAgent& b = *race.agentList[1];
    for (Case c : {Case{120, 80, -1}, Case{80, 120, 1}, Case{80, 80, 0}, Case{-5, 3, 1}}) {
        race.StatusOf(a).zPosition = c.za;
        race.StatusOf(b).zPosition = c.zb;
        const int result = race.PlaceComparer(a, b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.za << " vs " << c.zb;
    }
}

TEST(RaceManager, FieldSetUpPutsEveryShipOnItsOwnStartPosition) {
    struct Case {
        int lastPosition;
        int playerSlot;
        const char* placeText;
    };
    // -1: a new player; 0: won the last race; 9: a value this grid does not have.
    for (Case c : {Case{-1, 5, "6th"}, Case{0, 0, "1st"}, Case{3, 3, "4th"}, Case{9, 5, "6th"}}) {
        RaceFixture fixture(RaceLevel(), SceneIndex::OfLevel(1), c.lastPosition);
        RaceManager& race = fixture.Race();
        race.SetAgentStartPosition();
        ASSERT_EQ(race.agentList.size(), 6u);
        ASSERT_EQ(race.onlyNpcAgentsList->size(), 5u);
        EXPECT_EQ(race.agentList.front().Get(), race.spacePlayer.Get()) << "the player's ship first";
        EXPECT_TRUE(race.spacePlayer->CompareTag(Tags::Player));
        EXPECT_TRUE(race.spacePlayer->frozen) << "initialised and frozen";
        const Vec3 slot = race.allPositions[static_cast<std::size_t>(c.playerSlot)]->Position();
        EXPECT_EQ(race.spacePlayer->GetTransform().Position(), slot) << c.lastPosition;
        EXPECT_EQ(race.positionText->GetText(), c.placeText);
        std::set<std::pair<float, float>> taken;
        for (std::size_t i = 0; i < race.agentList.size(); ++i) {
            SpaceAgent& ship = *race.agentList[i];
            taken.insert({ship.GetTransform().Position().x, ship.GetTransform().Position().z});
            EXPECT_EQ(race.StatusOf(ship).zPosition, 0.0f);
            EXPECT_EQ(race.StatusOf(ship).place, static_cast<int>(i) + 1) << "places in creation order";
            if (i > 0) {
                EXPECT_TRUE(ship.CompareTag(Tags::Agent));
                EXPECT_FALSE(ship.GetGameObject().ActiveSelf()) << "opponents appear during the countdown";
                EXPECT_EQ(ship.GetGameObject().GetTransform().Parent(), &race.SpaceArea->GetTransform());
            }
        }
        EXPECT_EQ(taken.size(), 6u) << "every start position taken once";
        EXPECT_EQ(race.countdownUI->opponentNames, race.onlyNpcAgentsList) << "the same list object";
    }
}

TEST(RaceManager, NamesAreDrawnFromThePoolOnceForTheWholeRun) {
    RaceFixture fixture;
    RaceManager& race = fixture.Race();
    std::set<std::string> seen;
    race.SetAgentStartPosition();
    for (const Ref<SpaceAgent>& opponent : *race.onlyNpcAgentsList) seen.insert(opponent->agentName);
    EXPECT_EQ(seen.size(), 5u) << "no two opponents of a race share a name";
    EXPECT_EQ(CSVnames::Instance(fixture.world)->namesList->size(), 5u) << "the pool itself shrinks";
    fixture.world.Frame();  // the old field goes
    race.SetAgentStartPosition();
    for (const Ref<SpaceAgent>& opponent : *race.onlyNpcAgentsList) {
        EXPECT_TRUE(seen.insert(opponent->agentName).second) << opponent->agentName << " drawn twice";
    }
    EXPECT_EQ(fixture.world.FindObjectsOfType<SpaceAgent>(true).size(), 6u) << "the previous ships are gone";
    // A third race finds the pool empty and starts it over rather than leave ships nameless.
    fixture.world.Frame();
    race.SetAgentStartPosition();
    for (const Ref<SpaceAgent>& opponent : *race.onlyNpcAgentsList) EXPECT_NE(opponent->agentName, "Opponent");
}

// Clears gameOver without a countdown, ships left frozen so their zPosition stays as set.
void RunWithoutCountdown(RaceFixture& fixture) {
    fixture.Race().SetAgentStartPosition();
    fixture.Game().gameOver = false;
}

TEST(RaceManager, PlacesLagOneStandingsUpdateBehind) {
    RaceFixture fixture;
    RunWithoutCountdown(fixture);
    RaceManager& race = fixture.Race();
    SpaceAgent& player = *race.spacePlayer;
    SpaceAgent& rival = *race.agentList[1];
    player.zPosition = 50;
    rival.zPosition = 100;
    fixture.RunToFrameBefore(RaceManager::StandingsFrames);
    fixture.world.Frame();
    EXPECT_EQ(race.StatusOf(player).place, 1) << "the first update only records the overtaking";
    EXPECT_EQ(race.StatusOf(rival).zPosition, 100.0f);
    EXPECT_EQ(race.positionText->GetText(), "1st");
    fixture.RunToFrameBefore(RaceManager::StandingsFrames);
    fixture.world.Frame();
    EXPECT_EQ(race.StatusOf(rival).place, 1);
    EXPECT_EQ(race.StatusOf(player).place, 2);
    EXPECT_EQ(race.positionText->GetText(), "2nd");
    EXPECT_EQ(race.sortedSpaceAgents.front().Get(), &rival);
    // Ships at the same z keep their order: the other four stay in creation order.
    for (std::size_t i = 2; i < race.sortedSpaceAgents.size(); ++i) {
        EXPECT_EQ(race.sortedSpaceAgents[i].Get(), race.agentList[i].Get());
    }
}

TEST(RaceManager, NothingMovesWhileGameOver) {
    RaceFixture fixture;
    RaceManager& race = fixture.Race();
    race.SetAgentStartPosition();
    race.spacePlayer->zPosition = 100000;  // far past the finish
    race.agentList[1]->zPosition = 500;
    race.progressBar->SetFillAmount(0.25f);
    fixture.world.RunFrames(45);
    EXPECT_FALSE(race.finished);
    EXPECT_EQ(race.StatusOf(*race.agentList[1]).zPosition, 0.0f);
    EXPECT_EQ(race.progressBar->GetFillAmount(), 0.25f);
}

TEST(RaceManager, ProgressBarAndMarkers) {
    RaceFixture fixture;
    RunWithoutCountdown(fixture);
    RaceManager& race = fixture.Race();
    const float z0 = race.allPositions.front()->Position().z;
    const float half = z0 + (race.zPosFinish - z0) / 2.0f;
    race.spacePlayer->zPosition = static_cast<int>(half);
    race.CalculateProgress();
    EXPECT_NEAR(race.progressBar->GetFillAmount(), 0.5f, 1e-3f);
    EXPECT_NEAR(race.rectPlayerImage->GetAnchoredPosition().x, race.progressWidth / 2.0f, 0.5f);
    race.spacePlayer->zPosition = static_cast<int>(race.zPosFinish);
    race.CalculateProgress();
    EXPECT_FALSE(race.finished) << "equal to the finish does not finish";
    EXPECT_FLOAT_EQ(race.rectFirstImage->GetAnchoredPosition().x, race.progressWidth)
        << "leader's marker stops at the end";
    race.spacePlayer->zPosition = static_cast<int>(race.zPosFinish) + 1;
    race.CalculateProgress();
    EXPECT_TRUE(race.finished);
}

TEST(RaceManager, CatchUpMovesFarBehindOpponentsUpBehindTheLeadingPlayer) {
    struct Case {
        const char* what;
        int playerZ;
        bool boosting;
        std::vector<float> expected;  // the opponents' z after the 300th frame
    };
    const std::vector<int> recorded = {990, 950, 900, 985, 100};
    for (const Case& c : {Case{"leading", 1000, false, {990, 980, 970, 985, 960}},
                          Case{"second", 989, false, {990, 950, 900, 985, 100}},
                          Case{"boosting", 1000, true, {990, 950, 900, 985, 100}}}) {
        RaceFixture fixture;
        RunWithoutCountdown(fixture);
        RaceManager& race = fixture.Race();
        race.spacePlayer->zPosition = c.playerZ;
        race.spacePlayer->boost = c.boosting;
        std::vector<float> xs;
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            SpaceAgent& opponent = *(*race.onlyNpcAgentsList)[i];
            opponent.zPosition = recorded[i];
            opponent.GetTransform().SetPosition(
                Vec3(opponent.GetTransform().Position().x, 0, static_cast<float>(recorded[i])));
            xs.push_back(opponent.GetTransform().Position().x);
        }
        // Two standings updates record the positions and sort by them before the check.
        fixture.RunToFrameBefore(RaceManager::CatchUpFrames);
        fixture.world.Frame();
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            const Vec3 at = (*race.onlyNpcAgentsList)[i]->GetTransform().Position();
            EXPECT_FLOAT_EQ(at.z, c.expected[i]) << c.what << " opponent " << i;
            EXPECT_FLOAT_EQ(at.x, xs[i]) << "x is kept";
            EXPECT_GE(at.y, 0.0f);
            EXPECT_LE(at.y, 10.0f);
        }
    }
}

TEST(RaceManager, BothFinishTestsInOneFrameRaiseTheWinOnce) {
    RaceFixture fixture;
    RunWithoutCountdown(fixture);
    RaceManager& race = fixture.Race();
    int wins = 0;
    RaceManager::OnLevelWin(fixture.world).Subscribe([&wins] { ++wins; });
    GameObject& finish = fixture.world.CreateObject("FinishTrigger");
    finish.SetTag(Tags::FinishLine);
    BoxCollider& trigger = finish.AddComponent<BoxCollider>(Vec3(1.0f));
    race.spacePlayer->zPosition = static_cast<int>(race.zPosFinish) + 5;
    race.spacePlayer->OnTriggerEnter(trigger);
    fixture.world.Frame();
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(fixture.Game().gameOver) << "the screen controller's handler ran";
    EXPECT_EQ(fixture.Game().currentState, GameManager::PageState::LevelWin);
}

TEST(RaceManager, ResultsRowsAndLastPosition) {
    struct Case {
        int ships;
        std::size_t playerIndex;
        int lastPosition;  // stored after the finish (previous value 2)
    };
    for (Case c : {Case{6, 3, 3}, Case{8, 6, 2}, Case{6, 0, 0}}) {
        RaceFixture fixture(RaceLevel(12, c.ships), SceneIndex::OfLevel(1), 2);
        RunWithoutCountdown(fixture);
        RaceManager& race = fixture.Race();
        int wins = 0;
        RaceManager::OnLevelWin(fixture.world).Subscribe([&wins] { ++wins; });
        std::vector<Ref<SpaceAgent>>& sorted = race.sortedSpaceAgents;
        auto at = std::find_if(sorted.begin(), sorted.end(),
                               [&race](const Ref<SpaceAgent>& s) { return s.Get() == race.spacePlayer.Get(); });
        std::rotate(at, at + 1, sorted.end());
        sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(c.playerIndex), race.spacePlayer.Get());
        sorted.pop_back();
        race.FinishAnimation(*race.spacePlayer);
        EXPECT_EQ(wins, 1) << "raised whatever the place";
        EXPECT_EQ(fixture.world.Prefs().GetInt(RaceManager::LastPositionKey), c.lastPosition);
        ASSERT_EQ(race.winnersNames.size(), 6u);
        for (std::size_t row = 0; row < race.winnersNames.size(); ++row) {
            ui::Text& text = *race.winnersNames[row];
            EXPECT_EQ(text.GetText(), sorted[row]->agentName);
            const ui::Color colour =
                text.GetTransform().Parent()->GetGameObject().GetComponent<ui::Image>()->GetColor();
            const bool green = row == c.playerIndex;
            EXPECT_EQ(colour, green ? (ui::Color{110.0f / 255.0f, 1.0f, 127.0f / 255.0f, 1.0f}) : ui::Color::White())
                << "row " << row << " with the player at " << c.playerIndex;
        }
        EXPECT_FALSE(race.progressBar->GetGameObject().ActiveSelf());
        EXPECT_FALSE(race.playerPositionImage->ActiveSelf());
    }
}

TEST(RaceManager, SlowDownStopsShipsAndRestoresThePlayersValues) {
    RaceFixture fixture;
    RunWithoutCountdown(fixture);
    RaceManager& race = fixture.Race();
    SpacePlayer& player = *race.spacePlayer;
    SpaceAgent& rival = *race.agentList[1];
    rival.GetGameObject().SetActive(true);
    for (SpaceAgent* ship : {static_cast<SpaceAgent*>(&player), &rival}) ship->ThawAgent();
    int wins = 0;
    RaceManager::OnLevelWin(fixture.world).Subscribe([&wins] { ++wins; });
    player.GetTransform().SetRotation(Math::Euler(0, 0, 30));
    race.StartRoutine(race.SlowDown(Ref<SpaceAgent>(player), true));  // its first pass runs at once
    EXPECT_NEAR(player.GetTransform().EulerAngles().z, 30.0f - 7.5f * 30.0f / 60.0f, 0.01f) << "eases toward level";
    rival.StartRoutine(race.SlowDown(Ref<SpaceAgent>(rival), false));
    fixture.world.RunFrames(60);
    EXPECT_FALSE(player.Enabled());
    EXPECT_TRUE(player.frozen);
    EXPECT_FALSE(player.GetComponent<BoxCollider>()->Enabled());
    EXPECT_FLOAT_EQ(player.yawSpeed, 50.0f) << "saved values back";
    EXPECT_FLOAT_EQ(player.baseSpeed, 100.0f);
    EXPECT_TRUE(rival.Enabled()) << "an opponent flies on for at least 70 frames";
    EXPECT_FLOAT_EQ(rival.yawSpeed, 0.0f);
    fixture.world.RunFrames(40);
    EXPECT_FALSE(rival.Enabled());
    EXPECT_FLOAT_EQ(rival.baseSpeed, 0.0f);
    EXPECT_EQ(wins, 0) << "a slow-down raises nothing";
    EXPECT_EQ(fixture.world.Prefs().GetInt(RaceManager::LastPositionKey), -1);
}

}  // namespace
}  // namespace starlane
