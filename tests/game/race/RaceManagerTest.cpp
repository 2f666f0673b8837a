/*
 * Checks the race controller of a small ship-racing game: text formatting, field set-up,
 * standings, progress bar, catch-up, finish, results rows, slow-down and analytics. Most tests
 * build a fresh RaceFixture, set up a field and either write zPosition by hand or step frames,
 * then read the controller's members directly. The helpers between the tests share one idea: ships
 * are left frozen so hand-set positions hold, and gameOver is cleared because the controller
 * ignores positions until then. Standings lag by one update, so a new order needs two updates
 * before places, crown or leader's marker can be expected to show it. Finish times count from
 * releaseSeconds, which some helpers move backwards instead of running real frames.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

#include "RaceFixture.h"
#include "engine/device/Analytics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Tags.h"
#include "game/flow/Player.h"
#include "game/race/CSVnames.h"
#include "game/race/CountdownUI.h"
#include "game/ships/ShipLivery.h"

namespace starlane {
namespace {

using testing::RaceFixture;
using testing::RaceLevel;

// Places below 1 must give an empty text rather than "0th", so callers can pass an unset place.
// 11, 12 and 13 take "th" although they end in 1, 2 and 3, while 21, 22 and 23 go back to the
// usual endings.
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

TEST(RaceManager, TimeAndGapToString) {
    struct Case {
        double seconds;
        const char* time;
    };
    // Rounding to hundredths has to come before the split into minutes and seconds: 59.996 rounds
    // to 60.00 and must read 1:00.00, not 0:60.00. 59.875 is exact in binary, so that row pins a
    // half being rounded up. Negative input is shown as zero.
    for (Case c : {Case{0.0, "0:00.00"}, Case{59.875, "0:59.88"}, Case{59.996, "1:00.00"}, Case{62.35, "1:02.35"},
                   Case{600.0, "10:00.00"}, Case{-1.0, "0:00.00"}}) {
        EXPECT_EQ(RaceManager::TimeToString(c.seconds), c.time) << c.seconds;
    }
    struct Gap {
        double seconds, winner;
        const char* gap;
    };
    // From the times as shown: 0:59.99 after 0:59.99 is +0.00, 1:00.00 after 0:59.99 is +0.01.
    for (Gap c : {Gap{62.35, 59.88, "+2.47"}, Gap{58.0, 58.0, "+0.00"}, Gap{135.2, 60.0, "+75.20"},
                  Gap{59.994, 59.986, "+0.00"}, Gap{59.996, 59.994, "+0.01"}, Gap{59.0, 60.0, "-1.00"}}) {
        EXPECT_EQ(RaceManager::GapToString(c.seconds, c.winner), c.gap) << c.seconds << " after " << c.winner;
    }
}

// The comparer follows the sort convention that a negative result puts the first argument first,
// so the ship further along the track comes out ahead. It reads the zPosition kept in StatusOf,
// not the ship's own zPosition, which is why the test writes the former.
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
        // Reduces the result to -1, 0 or 1, so the comparer is free to return any magnitude, such
        // as a plain difference.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.za << " vs " << c.zb;
    }
}

// The last finishing place, counted from 0, picks the player's start slot, and the place text
// shows that slot plus one. Values outside the grid, here -1 and 9, fall back to the last slot,
// index 5, shown as 6th.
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
        // Pairs of x and z go into a set, so two ships on the same spot collapse into one entry
        // and the size check below fails.
        std::set<std::pair<float, float>> taken;
        for (std::size_t i = 0; i < race.agentList.size(); ++i) {
            SpaceAgent& ship = *race.agentList[i];
            taken.insert({ship.GetTransform().Position().x, ship.GetTransform().Position().z});
            EXPECT_EQ(race.StatusOf(ship).zPosition, 0.0f);
            // The place in the status is separate from the start slot: the player is created first
            // and so holds place 1 here, even when it starts from slot 5 and the text says 6th.
            EXPECT_EQ(race.StatusOf(ship).place, static_cast<int>(i) + 1) << "places in creation order";
            if (i > 0) {
                EXPECT_TRUE(ship.CompareTag(Tags::Agent));
                EXPECT_FALSE(ship.GetGameObject().ActiveSelf()) << "opponents appear during the countdown";
                EXPECT_EQ(ship.GetGameObject().GetTransform().Parent(), &race.SpaceArea->GetTransform());
            }
        }
        EXPECT_EQ(taken.size(), 6u) << "every start position taken once";
        EXPECT_FLOAT_EQ(race.zPosFinish, 2000.0f) << "z of the waypoint of the last of the 11 gates";
        // Compares the lists by identity. The countdown has to see the same object the controller
        // refills, as an equal copy would go stale with the next field.
        EXPECT_EQ(race.countdownUI->opponentNames, race.onlyNpcAgentsList) << "the same list object";
    }
}

TEST(RaceManager, OpponentsWearColoursOtherThanThePlayersAndEachOthers) {
    RaceFixture fixture;
    RaceManager& race = fixture.Race();
    const std::vector<Ref<GameObject>> models = race.shopManager.allUnlockablePrefabs;
    // Gives -1 for a missing model or one without a livery. The check that follows rules -1 out
    // for the shop's models, so a later -1 can only come from an opponent's mesh.
    const auto schemeOf = [](const GameObject* model) {
        const ShipLivery* livery = model ? model->GetComponent<ShipLivery>() : nullptr;
        return livery ? livery->scheme : -1;
    };
    std::set<int> schemes;
    for (const Ref<GameObject>& model : models) schemes.insert(schemeOf(model.Get()));
    ASSERT_FALSE(schemes.contains(-1)) << "every model has a livery";
    // Six is the least that can work: one scheme for the player and five different ones for the
    // opponents. With fewer the expectations below could not be met.
    ASSERT_GE(schemes.size(), 6u) << "enough schemes for the player and five opponents";
    // Whatever the player flies: each model of the shop, several races each.
    for (std::size_t k = 0; k < models.size(); ++k) {
        // The player's model is chosen before the field is set up, because the opponents' colours
        // have to be picked against it.
        race.shopManager.playWithMesh = models[k];
        const int own = schemeOf(models[k].Get());
        for (int round = 0; round < 3; ++round) {
            race.SetAgentStartPosition();
            ASSERT_EQ(race.onlyNpcAgentsList->size(), 5u);
            // A fresh set per round: colours must differ within one field, but may come back in
            // the next.
            std::set<int> worn;
            for (const Ref<SpaceAgent>& opponent : *race.onlyNpcAgentsList) {
                const int scheme = schemeOf(opponent->meshObject.Get());
                EXPECT_NE(scheme, own) << "an opponent in the player's colours (model " << k << ")";
                EXPECT_TRUE(worn.insert(scheme).second) << "two opponents alike (model " << k << ")";
            }
        }
    }
}

// Five names leave the pool per race. After the first race five remain, so the pool held ten; the
// second race uses those up, and the third is the first to meet an empty pool.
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
        // The set still holds the five names of the first race, so a failed insert means a repeat
        // either within this field or from the one before.
        EXPECT_TRUE(seen.insert(opponent->agentName).second) << opponent->agentName << " drawn twice";
    }
    EXPECT_EQ(fixture.world.FindObjectsOfType<SpaceAgent>(true).size(), 6u) << "the previous ships are gone";
    // A third race finds the pool empty and starts it over rather than leave ships nameless.
    fixture.world.Frame();
    race.SetAgentStartPosition();
    // Repeats of earlier names are allowed here, as the pool has started over. The test only rules
    // out the placeholder name.
    for (const Ref<SpaceAgent>& opponent : *race.onlyNpcAgentsList) EXPECT_NE(opponent->agentName, "Opponent");
}

// Clears gameOver without a countdown, ships left frozen so their zPosition stays as set.
void RunWithoutCountdown(RaceFixture& fixture) {
    fixture.Race().SetAgentStartPosition();
    fixture.Game().gameOver = false;
}

// The standings update every 20 frames, the catch-up every 300.
constexpr int StandingsEvery = 20;
// A multiple of the standings interval, 300 = 15 x 20, so a catch-up frame is also a standings
// frame. Changing either number can alter which positions the catch-up sees.
constexpr int CatchUpEvery = 300;

// Runs frames up to and including the next standings update.
void RunStandingsUpdate(RaceFixture& fixture) {
    // Stops one frame short, so that the single Frame call after it is the update itself and
    // callers can look at the state right after it.
    fixture.RunToFrameBefore(StandingsEvery);
    fixture.world.Frame();
}

// The analytics progression events sent so far, oldest first.
std::vector<nlohmann::json> ProgressionEvents(World& world) {
    std::vector<nlohmann::json> events;
    for (const std::string& line : world.GetSystem<Analytics>().Events()) events.push_back(nlohmann::json::parse(line));
    return events;
}

// The z at `fraction` of the way from the first start position to the finish, as a ship's
// whole-number zPosition.
int ZAt(RaceManager& race, float fraction) {
    const float z0 = race.allPositions.front()->Position().z;
    // Rounded to the nearest whole number because zPosition is an integer. The result can be off
    // by up to half a unit of z, which callers have to allow for in their tolerances.
    return static_cast<int>(std::lround(z0 + fraction * (race.zPosFinish - z0)));
}

// An update sorts by the positions the previous one recorded. Traced: all records start at 0, so
// the first update keeps the order and stores 50 and 100; the second compares 100 with 50 and
// swaps the two ships. Code that reads a place right after an overtaking therefore sees the old
// one.
TEST(RaceManager, PlacesLagOneStandingsUpdateBehind) {
    RaceFixture fixture;
    RunWithoutCountdown(fixture);
    RaceManager& race = fixture.Race();
    SpaceAgent& player = *race.spacePlayer;
    SpaceAgent& rival = *race.agentList[1];
    player.zPosition = 50;
    rival.zPosition = 100;
    fixture.RunToFrameBefore(StandingsEvery);
    fixture.world.Frame();
    EXPECT_EQ(race.StatusOf(player).place, 1) << "the first update only records the overtaking";
    EXPECT_EQ(race.StatusOf(rival).zPosition, 100.0f);
    EXPECT_EQ(race.positionText->GetText(), "1st");
    fixture.RunToFrameBefore(StandingsEvery);
    fixture.world.Frame();
    EXPECT_EQ(race.StatusOf(rival).place, 1);
    EXPECT_EQ(race.StatusOf(player).place, 2);
    EXPECT_EQ(race.positionText->GetText(), "2nd");
    EXPECT_EQ(race.sortedSpaceAgents.front().Get(), &rival);
    // Ships at the same z keep their order: the other four stay in creation order.
    for (std::size_t i = 2; i < race.sortedSpaceAgents.size(); ++i) {
        // Guards the stability of the sort. The four ships still at z 0 compare equal, and an
        // unstable sort could shuffle their places from one update to the next.
        EXPECT_EQ(race.sortedSpaceAgents[i].Get(), race.agentList[i].Get());
    }
}

// While gameOver is set, neither the standings, the finish test nor the progress bar may react.
TEST(RaceManager, NothingMovesWhileGameOver) {
    RaceFixture fixture;
    RaceManager& race = fixture.Race();
    race.SetAgentStartPosition();
    race.spacePlayer->zPosition = 100000;  // far past the finish
    race.agentList[1]->zPosition = 500;
    // An arbitrary fill that the race code would not arrive at from these positions, so finding it
    // unchanged shows the bar was left alone.
    race.progressBar->SetFillAmount(0.25f);
    // Any 45 frames in a row contain at least two multiples of 20, so two standings updates would
    // have shown up if they ran.
    fixture.world.RunFrames(45);
    EXPECT_FALSE(race.finished);
    EXPECT_EQ(race.StatusOf(*race.agentList[1]).zPosition, 0.0f);
    EXPECT_EQ(race.progressBar->GetFillAmount(), 0.25f);
}

// Calls CalculateProgress directly, so no frame or standings update comes between setting a
// position and reading the bar. The player was created first and still leads the unsorted
// standings, which makes the leader's marker follow the player here.
TEST(RaceManager, ProgressBarAndMarkers) {
    RaceFixture fixture;
    RunWithoutCountdown(fixture);
    RaceManager& race = fixture.Race();
    const float z0 = race.allPositions.front()->Position().z;
    const float half = z0 + (race.zPosFinish - z0) / 2.0f;
    // The cast drops any fraction of the halfway point, so the checks below allow a small error
    // instead of asking for exactly one half.
    race.spacePlayer->zPosition = static_cast<int>(half);
    race.CalculateProgress();
    EXPECT_NEAR(race.progressBar->GetFillAmount(), 0.5f, 1e-3f);
    EXPECT_NEAR(race.rectPlayerImage->GetAnchoredPosition().x, race.progressWidth / 2.0f, 0.5f);
    race.spacePlayer->zPosition = static_cast<int>(race.zPosFinish);
    race.CalculateProgress();
    EXPECT_FALSE(race.finished) << "equal to the finish does not finish";
    EXPECT_FLOAT_EQ(race.rectFirstImage->GetAnchoredPosition().x, race.progressWidth)
        << "leader's marker stops at the end";
    // One whole unit past the line is the smallest step that finishes, since the position is an
    // integer and the comparison with the finish is strict.
    race.spacePlayer->zPosition = static_cast<int>(race.zPosFinish) + 1;
    race.CalculateProgress();
    EXPECT_TRUE(race.finished);
}

// With the player leading at 1000, the opponents at 950, 900 and 100 move to 980, 970 and 960,
// that is 20, 30 and 40 behind. Those at 990 and 985 are close enough to stay. Nothing moves when
// the player is second, even by one unit (989 against 990), or is boosting.
TEST(RaceManager, CatchUpMovesFarBehindOpponentsUpBehindTheLeadingPlayer) {
    struct Case {
        const char* what;
        int playerZ;
        bool boosting;
        std::vector<float> expected;  // the opponents' z after the 300th frame
    };
    // In creation order, not in race order: the fourth opponent at 985 lies ahead of the second at
    // 950. Expected values are matched by the same index.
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
            // Position and zPosition are set to the same z. Frozen ships do not bring the two into
            // line, and the test reads its result from the transform while the standings use
            // zPosition.
            opponent.GetTransform().SetPosition(
                Vec3(opponent.GetTransform().Position().x, 0, static_cast<float>(recorded[i])));
            xs.push_back(opponent.GetTransform().Position().x);
        }
        // Two standings updates record the positions and sort by them before the check.
        fixture.RunToFrameBefore(CatchUpEvery);
        fixture.world.Frame();
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            const Vec3 at = (*race.onlyNpcAgentsList)[i]->GetTransform().Position();
            EXPECT_FLOAT_EQ(at.z, c.expected[i]) << c.what << " opponent " << i;
            EXPECT_FLOAT_EQ(at.x, xs[i]) << "x is kept";
            // A moved opponent may come back at a height from 0 to 10, so only the range is
            // checked. Ships left alone stay at the 0 set above.
            EXPECT_GE(at.y, 0.0f);
            EXPECT_LE(at.y, 10.0f);
        }
    }
}

// The finish can be noticed in two ways: by the player's collider touching the finish line and by
// its z passing zPosFinish. Both are made true before the same frame, and the second one must find
// the race already finished, or the win would be counted twice.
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
    // Calls the handler directly, so the test depends neither on the collision system nor on where
    // the trigger stands.
    race.spacePlayer->OnTriggerEnter(trigger);
    fixture.world.Frame();
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(fixture.Game().gameOver) << "the screen controller's handler ran";
    EXPECT_EQ(fixture.Game().currentState, GameManager::PageState::LevelWin);
}

// No ship is released here, so there are no finish times to order by and the names are expected in
// the order of sortedSpaceAgents. A player beyond the six rows, index 6 of 8, gets no green row
// and leaves the stored last position at its earlier value of 2.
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
        // A reference into the controller, so the edits below rearrange its own standings.
        std::vector<Ref<SpaceAgent>>& sorted = race.sortedSpaceAgents;
        auto at = std::find_if(sorted.begin(), sorted.end(),
                               [&race](const Ref<SpaceAgent>& s) { return s.Get() == race.spacePlayer.Get(); });
        // Moves the player to playerIndex in three steps. For index 3, P12345 is rotated to
        // 12345P, the insert gives 123P45P, and removing the last entry leaves 123P45. The
        // rotation comes first so that the surplus entry is certain to be at the end.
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
            // For playerIndex 6 this is false in all six rows, so the loop then expects white
            // throughout.
            const bool green = row == c.playerIndex;
            EXPECT_EQ(colour, green ? (ui::Color{110.0f / 255.0f, 1.0f, 127.0f / 255.0f, 1.0f}) : ui::Color::White())
                << "row " << row << " with the player at " << c.playerIndex;
        }
        EXPECT_FALSE(race.progressBar->GetGameObject().ActiveSelf());
        EXPECT_FALSE(race.playerPositionImage->ActiveSelf());
    }
}

// Releases the field without a countdown: the opponents switched on but still frozen (their
// zPosition stays as set), the race clock started.
void Release(RaceFixture& fixture) {
    // Sets up a new field, so references to ships taken before this call belong to the previous
    // one. Callers should fetch their ships afterwards.
    RunWithoutCountdown(fixture);
    RaceManager& race = fixture.Race();
    for (const Ref<SpaceAgent>& ship : race.agentList) {
        ship->GetGameObject().SetActive(true);
        race.StatusOf(*ship).released = true;
    }
    // Taken from the fixed-step clock, the same clock FinishAt uses, so that elapsed times come
    // out consistent.
    race.releaseSeconds = fixture.world.GetTime().FixedSeconds();
}

// Notes a finish `seconds` after the release: the player's through FinishAnimation, an opponent's
// as its finish trigger does.
void FinishAt(RaceManager& race, std::size_t ship, double seconds) {
    // Moves the release back instead of running frames: with the clock at 0.5, a finish at 58.0
    // puts the release at -57.5. The next call moves it again, which works because a finish is
    // stored as elapsed seconds and not worked out anew from the release.
    race.releaseSeconds = race.GetWorld().GetTime().FixedSeconds() - seconds;
    SpaceAgent& agent = *race.agentList[ship];
    if (&agent == race.spacePlayer.Get()) {
        race.FinishAnimation(agent);
    } else {
        race.RecordFinish(agent);
    }
}

// What the results rows show, one line per row: "name time gap", a hidden row as "-".
std::vector<std::string> ShownRows(const RaceManager& race) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < race.winnersNames.size(); ++i) {
        const ui::Text& name = *race.winnersNames[i];
        // A row is hidden through the parent of its name text. The texts of a hidden row may still
        // hold something, so they are not read.
        if (!name.GetTransform().Parent()->GetGameObject().ActiveSelf()) {
            rows.emplace_back("-");
            continue;
        }
        // The separators are added even when the gap is empty, so the winner and ships without a
        // time end in a space, as in "S1 0:58.00 " or "S3 racing ". Expected rows have to include
        // it.
        rows.push_back(name.GetText() + " " + race.winnersTimes[i]->GetText() + " " + race.winnersGaps[i]->GetText());
    }
    return rows;
}

// The row the player's green marks, or -1.
int GreenRow(const RaceManager& race) {
    int green = -1;
    for (std::size_t i = 0; i < race.winnersNames.size(); ++i) {
        const ui::Color colour =
            race.winnersNames[i]->GetTransform().Parent()->GetGameObject().GetComponent<ui::Image>()->GetColor();
        // An exact float comparison. It works because the expected colour is written with the same
        // divisions by 255; a rounded literal such as 0.43 would not match.
        if (colour == ui::Color{110.0f / 255.0f, 1.0f, 127.0f / 255.0f, 1.0f}) {
            // The helper returns a value, so it can use EXPECT but not ASSERT, which needs a
            // function returning void.
            EXPECT_EQ(green, -1) << "one green row";
            green = static_cast<int>(i);
        } else {
            EXPECT_EQ(colour, ui::Color::White()) << "row " << i;
        }
    }
    return green;
}

// Ship i of the field is called "S<i>" (S0 the player), so the expected rows read plainly.
void NameShips(RaceManager& race) {
    for (std::size_t i = 0; i < race.agentList.size(); ++i) race.agentList[i]->agentName = "S" + std::to_string(i);
}

TEST(RaceManager, ResultsRowsListTheShipsInFinishOrderWithTimesAndGaps) {
    struct Finish {
        std::size_t ship;  // index in agentList; 0 is the player
        double seconds;
    };
    struct Case {
        const char* what;
        int ships;
        // Set by hand in place of real updates. It decides the order of the ships without a time:
        // with S3 at the front in the second case, S3 heads the racing rows although S1 was
        // created earlier.
        std::vector<std::size_t> standings;  // agentList indices at the last standings update, leader first
        std::vector<std::size_t> takenDown;
        std::vector<Finish> finishes;  // in the order they cross the line; the player's ends the race
        std::vector<std::string> rows;
        int playerRow;
    };
    const std::vector<Case> cases = {
        {"the finish order, not the standings",
         6,
         {2, 1, 0, 3, 4, 5},
         {},
         {{1, 58.0}, {2, 58.5}, {0, 60.12}},
         {"S1 0:58.00 ", "S2 0:58.50 +0.50", "S0 1:00.12 +2.12", "S3 racing ", "S4 racing ", "S5 racing "},
         2},
        {"a win",
         6,
         {3, 0, 1, 2, 4, 5},
         {},
         {{0, 59.99}},
         {"S0 0:59.99 ", "S3 racing ", "S1 racing ", "S2 racing ", "S4 racing ", "S5 racing "},
         0},
        {"a tie keeps the order of the crossing",
         6,
         {0, 4, 1, 2, 3, 5},
         {},
         {{4, 61.0}, {0, 61.0}},
         {"S4 1:01.00 ", "S0 1:01.00 +0.00", "S1 racing ", "S2 racing ", "S3 racing ", "S5 racing "},
         1},
        {"a ship taken down is last, as not finished",
         6,
         {5, 1, 0, 2, 3, 4},
         {5},
         {{1, 57.5}, {0, 58.25}},
         {"S1 0:57.50 ", "S0 0:58.25 +0.75", "S2 racing ", "S3 racing ", "S4 racing ", "S5 DNF "},
         1},
        {"four ships leave two rows hidden",
         4,
         {1, 0, 2, 3},
         {},
         {{0, 65.0}},
         {"S0 1:05.00 ", "S1 racing ", "S2 racing ", "S3 racing ", "-", "-"},
         0},
    };
    for (const Case& c : cases) {
        // The last position starts as 4, a value no case expects, so the final check cannot pass
        // on the old value.
        RaceFixture fixture(RaceLevel(12, c.ships), SceneIndex::OfLevel(1), 4);
        Release(fixture);
        RaceManager& race = fixture.Race();
        NameShips(race);
        race.sortedSpaceAgents.clear();
        for (std::size_t i : c.standings) race.sortedSpaceAgents.push_back(race.agentList[i]);
        // A released ship that is switched off counts as taken down. In the fourth case S5 led the
        // standings and still ends up last, as DNF.
        for (std::size_t i : c.takenDown) race.agentList[i]->GetGameObject().SetActive(false);
        // The player's entry closes each list of finishes, because its FinishAnimation sets
        // finished and fills the rows from the finishes noted up to then.
        for (const Finish& f : c.finishes) FinishAt(race, f.ship, f.seconds);
        ASSERT_TRUE(race.finished) << c.what;
        EXPECT_EQ(ShownRows(race), c.rows) << c.what;
        EXPECT_EQ(GreenRow(race), c.playerRow) << c.what;
        EXPECT_EQ(fixture.world.Prefs().GetInt(RaceManager::LastPositionKey), c.playerRow) << c.what;
    }
}

// After the player's finish the rows go on filling in: a ship behind that comes home gets its time
// and moves up by it, a ship taken down drops to the end; the player's row stays.
TEST(RaceManager, ResultsRowsFillInAsTheShipsBehindFinish) {
    RaceFixture fixture;
    Release(fixture);
    RaceManager& race = fixture.Race();
    NameShips(race);
    race.sortedSpaceAgents.clear();
    for (std::size_t i : {1, 0, 2, 3, 4, 5}) race.sortedSpaceAgents.push_back(race.agentList[i]);
    FinishAt(race, 1, 58.0);
    FinishAt(race, 0, 59.0);
    // One frame lets the win take effect. From here on the standings no longer change, so later
    // changes to the rows come from finishes and from ships switched off.
    fixture.world.Frame();
    ASSERT_TRUE(fixture.Game().gameOver) << "the standings have stopped";
    FinishAt(race, 4, 61.5);
    race.agentList[2]->GetGameObject().SetActive(false);
    fixture.world.Frame();
    // S4 climbs past S2 and S3 as soon as it has a time, with a gap of 61.5 - 58.0 = 3.50. S2 was
    // ahead of S3 in the standings but drops below the ships still racing.
    EXPECT_EQ(ShownRows(race), (std::vector<std::string>{"S1 0:58.00 ", "S0 0:59.00 +1.00", "S4 1:01.50 +3.50",
                                                         "S3 racing ", "S5 racing ", "S2 DNF "}));
    FinishAt(race, 5, 62.0);
    // The same time as S5, noted later. The tie goes by the order of crossing, so S5 stays above
    // S3 although S3 was ahead in the standings.
    FinishAt(race, 3, 62.0);
    fixture.world.Frame();
    EXPECT_EQ(ShownRows(race), (std::vector<std::string>{"S1 0:58.00 ", "S0 0:59.00 +1.00", "S4 1:01.50 +3.50",
                                                         "S5 1:02.00 +4.00", "S3 1:02.00 +4.00", "S2 DNF "}));
    EXPECT_EQ(GreenRow(race), 1);
    EXPECT_EQ(fixture.world.Prefs().GetInt(RaceManager::LastPositionKey), 1);
}

// In the first scene the opponents never come onto the grid: the results list the player alone,
// with the time from the release after the countdown.
TEST(RaceManager, ShipsThatNeverCameOntoTheGridAreNotInTheResults) {
    RaceFixture fixture(RaceLevel(), SceneIndex::FirstScene);
    RaceManager& race = fixture.Race();
    race.StartRaceFunc();
    // A limit of 600 frames, ten seconds at 60 frames a second, so a countdown that gets stuck
    // fails the test instead of hanging it.
    ASSERT_TRUE(fixture.world.RunUntil([&] { return !fixture.Game().gameOver; }, 60 * 10));
    fixture.world.RunFrames(120);
    Transform& ship = race.spacePlayer->GetTransform();
    // The ship is flying by now, so its transform is moved, and its zPosition has to follow before
    // the finish is noticed. The tests with frozen ships set zPosition directly instead.
    ship.SetPosition(Vec3(ship.Position().x, ship.Position().y, race.zPosFinish + 5.0f));
    ASSERT_TRUE(fixture.world.RunUntil([&] { return race.finished; }, 60));
    const std::vector<std::string> rows = ShownRows(race);
    ASSERT_EQ(rows.size(), 6u);
    // rfind with start 0 checks for a prefix. The 120 frames make 2.0 seconds, and the few frames
    // until the finish is noticed are left open by not checking the hundredths.
    EXPECT_EQ(rows[0].rfind(race.spacePlayer->agentName + " 0:02.", 0), 0u) << rows[0];
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i], "-") << "row " << i + 1;
    EXPECT_EQ(GreenRow(race), 0);
}

// The finish trigger notes an opponent's time once, counted from the release; before the release
// nothing is noted.
TEST(RaceManager, AnOpponentsFinishTriggerNotesItsTimeOnce) {
    RaceFixture fixture;
    RaceManager& race = fixture.Race();
    race.SetAgentStartPosition();
    SpaceAgent& early = *race.agentList[1];
    GameObject& finish = fixture.world.CreateObject("FinishTrigger");
    finish.SetTag(Tags::FinishLine);
    BoxCollider& trigger = finish.AddComponent<BoxCollider>(Vec3(1.0f));
    early.OnTriggerEnter(trigger);
    EXPECT_FALSE(race.FinishSecondsOf(&early).has_value()) << "no time before the release";

    // Sets up a fresh field, so the ship called early above is no longer part of the race, and the
    // rival has to be fetched after this line.
    Release(fixture);
    SpaceAgent& rival = *race.agentList[2];
    fixture.world.RunFrames(90);  // 1.5 s
    rival.OnTriggerEnter(trigger);
    ASSERT_TRUE(race.FinishSecondsOf(&rival).has_value());
    EXPECT_NEAR(*race.FinishSecondsOf(&rival), 1.5, 1e-9);
    // Another half second passes, so a second crossing that overwrote the first would show 2.0
    // instead of 1.5.
    fixture.world.RunFrames(30);
    rival.OnTriggerEnter(trigger);
    EXPECT_NEAR(*race.FinishSecondsOf(&rival), 1.5, 1e-9) << "the first crossing counts";
    // A size of 1 shows two things: the repeated crossing added no second entry, and the crossing
    // before the release left none behind.
    ASSERT_EQ(race.finishOrder.size(), 1u);
    EXPECT_EQ(race.finishOrder.front().Get(), &rival);
}

// The finish hides the leader's and the player's markers and the player's name, fills the bar
// and hides it.
TEST(RaceManager, FinishHidesTheMarkersAndTheFullBar) {
    RaceFixture fixture;
    RunWithoutCountdown(fixture);
    RaceManager& race = fixture.Race();
    race.InitProgress();
    for (GameObject* marker : {&race.firstPositionImage->GetGameObject(), race.playerPositionImage.Get(),
                               &race.playerPositionName->GetGameObject()}) {
        // All three are switched on first. Otherwise the checks below would also pass if the
        // finish did not touch them.
        marker->SetActive(true);
    }
    // Neither empty nor full, so a fill of 1 afterwards must have been set by the finish.
    race.progressBar->SetFillAmount(0.4f);
    race.FinishAnimation(*race.spacePlayer);
    EXPECT_FALSE(race.positionText->GetGameObject().ActiveSelf()) << "the results show the place now";
    EXPECT_FALSE(race.firstPositionImage->GetGameObject().ActiveSelf());
    EXPECT_FALSE(race.playerPositionImage->ActiveSelf());
    EXPECT_FALSE(race.playerPositionName->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(race.progressBar->GetFillAmount(), 1.0f);
    EXPECT_FALSE(race.progressBar->GetGameObject().ActiveSelf());
}

// Follows a player and an opponent through the same routine to show where they part: the player
// gets its saved speeds back after stopping, ready for another race, while the opponent keeps the
// speeds at 0.
TEST(RaceManager, SlowDownStopsShipsAndRestoresThePlayersValues) {
    RaceFixture fixture;
    RunWithoutCountdown(fixture);
    RaceManager& race = fixture.Race();
    SpacePlayer& player = *race.spacePlayer;
    SpaceAgent& rival = *race.agentList[1];
    rival.GetGameObject().SetActive(true);
    // The cast gives both list entries the type SpaceAgent*. With two different pointer types the
    // compiler could not deduce the element type of the braced list.
    for (SpaceAgent* ship : {static_cast<SpaceAgent*>(&player), &rival}) ship->ThawAgent();
    int wins = 0;
    RaceManager::OnLevelWin(fixture.world).Subscribe([&wins] { ++wins; });
    player.GetTransform().SetRotation(Math::Euler(0, 0, 30));
    // Switched on by hand so that finding it off after the slow-down means the routine turned it
    // off.
    player.GetComponent<Rigidbody>()->SetUseGravity(true);
    race.StartRoutine(race.SlowDown(Ref<SpaceAgent>(player), true));  // its first pass runs at once
    // With 60 frames a second the first pass takes off 7.5 x 30 / 60 = 3.75 degrees, leaving
    // 26.25.
    EXPECT_NEAR(player.GetTransform().EulerAngles().z, 30.0f - 7.5f * 30.0f / 60.0f, 0.01f) << "eases toward level";
    rival.StartRoutine(race.SlowDown(Ref<SpaceAgent>(rival), false));
    fixture.world.RunFrames(59);
    EXPECT_TRUE(player.Enabled()) << "the player's ship flies on for 60 frames";
    fixture.world.Frame();
    EXPECT_FALSE(player.Enabled());
    EXPECT_FALSE(player.GetComponent<Rigidbody>()->UseGravity());
    EXPECT_TRUE(player.frozen);
    EXPECT_FALSE(player.GetComponent<BoxCollider>()->Enabled());
    EXPECT_FLOAT_EQ(player.yawSpeed, 50.0f) << "saved values back";
    EXPECT_FLOAT_EQ(player.baseSpeed, 100.0f);
    EXPECT_TRUE(rival.Enabled()) << "an opponent flies on for at least 70 frames";
    EXPECT_FLOAT_EQ(rival.yawSpeed, 0.0f);
    // Brings the total to 100 frames, just past the longest run an opponent can draw, so the rival
    // must have stopped by now.
    fixture.world.RunFrames(40);
    EXPECT_FALSE(rival.Enabled());
    EXPECT_FLOAT_EQ(rival.baseSpeed, 0.0f);
    EXPECT_EQ(wins, 0) << "a slow-down raises nothing";
    // The stored last position is still the -1 of a new player. Saving the result belongs to the
    // finish, not to the slow-down.
    EXPECT_EQ(fixture.world.Prefs().GetInt(RaceManager::LastPositionKey), -1);
}

// Start carries the races played before the race; Complete the races played once the win is
// counted, and as its score the player's place at the last standings update.
// The player has answered the first-start question and allows analytics.
void GiveConsent(Player& player) {
    player.firstLaunch = false;
    player.analyticsTrack = true;
    player.ApplyConsent();
}

// The first part runs in its own block, so its fixture is gone before the second one is built and
// the two event lists cannot mix.
TEST(RaceManager, AnalyticsStartAndCompleteEvents) {
    {
        RaceFixture fixture;
        GiveConsent(*fixture.Race().player);
        fixture.Race().player->racesPlayed = 4;
        fixture.Race().StartRaceFunc();
        const std::vector<nlohmann::json> events = ProgressionEvents(fixture.world);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["status"], "Start");
        // The number of races is sent as text, while the score of the Complete event further down
        // is a number.
        EXPECT_EQ(events[0]["progression"], "4");
        EXPECT_FALSE(events[0].contains("score"));
    }
    RaceFixture fixture;
    GiveConsent(*fixture.Race().player);
    RunWithoutCountdown(fixture);
    RaceManager& race = fixture.Race();
    race.player->racesPlayed = 4;
    // The three positions put the player third. Two updates follow, since the first one records
    // the positions and the second sorts by them.
    race.agentList[1]->zPosition = 300;
    race.agentList[2]->zPosition = 200;
    race.spacePlayer->zPosition = 100;
    RunStandingsUpdate(fixture);
    RunStandingsUpdate(fixture);
    ASSERT_EQ(race.StatusOf(*race.spacePlayer).place, 3);
    race.spacePlayer->zPosition = static_cast<int>(race.zPosFinish) + 1;
    // The finish is noticed before another standings update takes place, so the score remains the
    // 3 of the last update although the player's z is now the largest.
    fixture.world.Frame();
    ASSERT_TRUE(race.finished);
    const std::vector<nlohmann::json> events = ProgressionEvents(fixture.world);
    // A single event: this half did not go through StartRaceFunc, so there is no Start event
    // before the Complete.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["status"], "Complete");
    EXPECT_EQ(events[0]["progression"], "5") << "read after the win counted the race";
    EXPECT_EQ(events[0]["score"], 3);
}

// Scale of the place text after each frame from a standings update up to the frame before the next.
std::vector<float> PlaceTextScales(RaceFixture& fixture) {
    // The result has 20 entries, with index 0 the update frame itself. It ends on the frame before
    // the next update, so calls made back to back cover consecutive frames without a gap.
    const Transform& text = fixture.Race().positionText->GetTransform();
    std::vector<float> scales;
    RunStandingsUpdate(fixture);
    scales.push_back(text.LocalScale().x);
    for (int i = 1; i < StandingsEvery; ++i) {
        fixture.world.Frame();
        scales.push_back(text.LocalScale().x);
    }
    return scales;
}

TEST(RaceManager, PlaceTextPulsesOnceWhenThePlaceChanges) {
    RaceFixture fixture;
    RunWithoutCountdown(fixture);
    RaceManager& race = fixture.Race();
    PlaceTextScales(fixture);  // the first update shows the first place text
    for (float scale : PlaceTextScales(fixture)) EXPECT_FLOAT_EQ(scale, 1.0f) << "still 1st: no pulse";
    race.agentList[1]->zPosition = 100;
    for (float scale : PlaceTextScales(fixture)) EXPECT_FLOAT_EQ(scale, 1.0f) << "recorded, not yet sorted: still 1st";

    // The new order shows one interval after the position was set: the call before this one
    // recorded the 100, and the update here sorts by it and starts the pulse.
    const std::vector<float> scales = PlaceTextScales(fixture);
    ASSERT_EQ(race.positionText->GetText(), "2nd");
    EXPECT_GT(scales.front(), 1.0f) << "the pulse starts at the update";
    // max_element gives the first largest entry, so the growing part ends here and everything
    // after it must shrink or rest at 1.
    const std::size_t top = static_cast<std::size_t>(std::max_element(scales.begin(), scales.end()) - scales.begin());
    EXPECT_NEAR(scales[top], 2.0f, 1e-4f) << "grows to twice its size";
    for (std::size_t i = 1; i <= top; ++i)
        EXPECT_NEAR(scales[i] - scales[i - 1], 0.1f, 1e-4f) << "growing, frame " << i;
    for (std::size_t i = top + 1; i < scales.size(); ++i) {
        const float step = scales[i - 1] - scales[i];
        if (scales[i - 1] > 1.0f + 1e-4f) {
            EXPECT_NEAR(step, 0.1f, 1e-4f) << "shrinking, frame " << i;
        } else {
            EXPECT_FLOAT_EQ(scales[i], 1.0f) << "frame " << i;
        }
    }
    // Shrinking from 2.0 to 1.0 by 0.1 takes ten frames, so the peak has to come by index 9 for
    // the text to be back at index 19. A slower pulse would run into the next update.
    EXPECT_FLOAT_EQ(scales.back(), 1.0f) << "back to 1 before the next update";
    for (float scale : PlaceTextScales(fixture)) EXPECT_FLOAT_EQ(scale, 1.0f) << "still 2nd: no second pulse";
}

TEST(RaceManager, LeadersMarkerFollowsTheLeaderAndStopsAtTheBarsEnd) {
    RaceFixture fixture;
    RunWithoutCountdown(fixture);
    RaceManager& race = fixture.Race();
    const float width = race.progressWidth;
    ASSERT_GT(width, 0.0f);
    // The width of the bar covered by one unit of z. It serves as the tolerance because ZAt rounds
    // to whole units.
    const float unit = width / std::fabs(race.zPosFinish - race.allPositions.front()->Position().z);
    SpaceAgent& rival = *race.agentList[1];
    race.spacePlayer->zPosition = ZAt(race, 0.25f);
    rival.zPosition = ZAt(race, 1.5f);  // an opponent already past the finish
    RunStandingsUpdate(fixture);
    RunStandingsUpdate(fixture);
    ASSERT_EQ(race.sortedSpaceAgents.front().Get(), &rival);
    EXPECT_FLOAT_EQ(race.rectFirstImage->GetAnchoredPosition().x, width) << "the leader's marker stops at the end";
    EXPECT_NEAR(race.rectPlayerImage->GetAnchoredPosition().x, 0.25f * width, unit);
    // The rival still leads the last sorted standings, so one frame without an update is enough:
    // the marker reads the leader's current zPosition, not the recorded one.
    rival.zPosition = ZAt(race, 0.75f);
    fixture.world.Frame();
    EXPECT_NEAR(race.rectFirstImage->GetAnchoredPosition().x, 0.75f * width, unit) << "the leader's own z, every frame";
    // This passes the rival, but the standings have not been updated since. Only the player's own
    // marker is checked, and it runs past the end of the bar to 1.25 times its width.
    race.spacePlayer->zPosition = ZAt(race, 1.25f);
    fixture.world.Frame();
    EXPECT_NEAR(race.rectPlayerImage->GetAnchoredPosition().x, 1.25f * width, unit) << "the player's is not limited";
}

TEST(RaceManager, CrownFollowsTheLeaderOfTheLastStandingsUpdate) {
    RaceFixture fixture;
    RaceManager& race = fixture.Race();
    ASSERT_TRUE(race.CoronaFirstPositionPrefab);
    // Tilted on purpose, so the check for an upright crown fails if the prefab's rotation is
    // carried over.
    race.CoronaFirstPositionPrefab->GetTransform().SetRotation(Math::Euler(30, 0, 0));  // set upright at the release
    race.player->playerName = "Zed";  // renamed since the controller started
    race.StartRaceFunc();
    ASSERT_TRUE(fixture.world.RunUntil([&] { return !fixture.Game().gameOver; }, 60 * 30));
    ASSERT_TRUE(race.coronaFirstPosition);
    const Transform& crown = race.coronaFirstPosition->GetTransform();
    EXPECT_EQ(crown.Parent(), &race.spacePlayer->GetTransform()) << "on the player's ship at the release";
    EXPECT_EQ(crown.Rotation(), Math::Identity()) << "upright in the world";
    EXPECT_EQ(crown.LocalPosition(), Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(race.firstPositionImage->GetGameObject().ActiveSelf());
    EXPECT_TRUE(race.playerPositionImage->ActiveSelf());
    EXPECT_TRUE(race.playerPositionName->GetGameObject().ActiveSelf());
    EXPECT_EQ(race.playerPositionName->GetText(), "Zed");
    // Every ship held where it is, one opponent far ahead of the rest.
    for (const Ref<SpaceAgent>& ship : race.agentList) ship->FreezeAgent();
    SpaceAgent& rival = *race.agentList[3];
    rival.zPosition = race.spacePlayer->zPosition + 500;
    RunStandingsUpdate(fixture);
    EXPECT_EQ(crown.Parent(), &race.spacePlayer->GetTransform()) << "the first update only records";
    RunStandingsUpdate(fixture);
    EXPECT_EQ(crown.Parent(), &rival.GetTransform());
    // The offset is checked again because a change of parent that kept the world position would
    // leave the crown where the old leader was.
    EXPECT_EQ(crown.LocalPosition(), Vec3(0.0f, 1.0f, 0.0f));
    fixture.world.Frame();
    EXPECT_EQ(crown.Parent(), &rival.GetTransform()) << "and stays with it";
}

TEST(RaceManager, StartRaceFuncNamesThePlayerSwitchesCamerasAndShowsTheEmptyBar) {
    RaceFixture fixture;
    RaceManager& race = fixture.Race();
    race.player->playerName = "Zed";
    // A leftover fill, as from an earlier race, that the start has to reset to 0.
    race.progressBar->SetFillAmount(0.7f);
    race.StartRaceFunc();
    SpacePlayer& ship = *race.spacePlayer;
    EXPECT_EQ(ship.agentName, "Zed");
    EXPECT_TRUE(race.mainCameraFollow->GetGameObject().ActiveSelf());
    EXPECT_FALSE(race.startCamera->GetGameObject().ActiveSelf());
    EXPECT_TRUE(race.progressBar->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(race.progressBar->GetFillAmount(), 0.0f);
    EXPECT_TRUE(race.positionText->GetGameObject().ActiveSelf());
    EXPECT_EQ(fixture.Game().currentState, GameManager::PageState::Play);
    EXPECT_TRUE(fixture.Game().gameOver) << "released only after the countdown";
}

// Reads the state the controller has right after starting, before any field is set up. The scale
// matters because the place text's pulse works from a size of 1.
TEST(RaceManager, StartHidesThePlaceTextAndTheBarUntilARace) {
    RaceFixture fixture;  // the controller has started
    RaceManager& race = fixture.Race();
    EXPECT_FALSE(race.positionText->GetGameObject().ActiveSelf());
    EXPECT_EQ(race.positionText->GetTransform().LocalScale(), Vec3(1.0f));
    EXPECT_FALSE(race.progressBar->GetGameObject().ActiveSelf());
    EXPECT_EQ(race.noOfAgents, 5) << "start positions - 1";
    EXPECT_EQ(race.playerPositionName->GetText(), "Your Name") << "the profile's name";
}

// The bank eases toward level by 7.5 x (signed bank) x dt per frame and the thrust falls by 2 per
// second; the player's ship stops after 60 frames, each opponent after 70 to 99.
TEST(RaceManager, SlowDownEasesTheBankAndTheThrust) {
    // Angles above 180 count as negative banks: 330 is -30 and eases up to 333.75. Banks beyond 40
    // degrees are cut to 40 in the first pass, so 80 becomes 40 rather than 70, and 280, which is
    // -80, becomes 320.
    struct Case {
        float bank;
        float afterOneFrame;
    };
    const float dt = static_cast<float>(Time::DefaultFrameSeconds);
    for (Case c : {Case{30.0f, 30.0f - 7.5f * 30.0f * dt}, Case{330.0f, 330.0f + 7.5f * 30.0f * dt}, Case{0.0f, 0.0f},
                   Case{80.0f, 40.0f}, Case{280.0f, 320.0f}}) {
        RaceFixture fixture;
        RunWithoutCountdown(fixture);
        RaceManager& race = fixture.Race();
        SpacePlayer& player = *race.spacePlayer;
        player.ThawAgent();
        player.GetTransform().SetRotation(Math::Euler(0, 0, c.bank));
        race.StartRoutine(race.SlowDown(Ref<SpaceAgent>(player), true));  // its first pass runs at once
        float bank = player.GetTransform().EulerAngles().z;
        // A level ship may read as just under 360 because of float error. Wrapping it keeps the
        // comparison with 0 from failing.
        if (bank > 359.99f) bank -= 360.0f;
        EXPECT_NEAR(bank, c.afterOneFrame, 0.01f) << c.bank;
        EXPECT_NEAR(player.baseSpeed, 100.0f - 2.0f * dt, 1e-4f) << c.bank;
        // The pass that ran at the start plus these 29 make 30, half a second, so the thrust has
        // dropped by 1 to 99.
        fixture.world.RunFrames(29);
        EXPECT_NEAR(player.baseSpeed, 100.0f - 2.0f * 30.0f * dt, 1e-3f) << c.bank;
    }

    RaceFixture fixture;
    RunWithoutCountdown(fixture);
    RaceManager& race = fixture.Race();
    // Holds the frame on which each opponent stopped, in the order of onlyNpcAgentsList, with 0
    // for one still flying.
    std::vector<int> stoppedAfter(race.onlyNpcAgentsList->size(), 0);
    for (const Ref<SpaceAgent>& rival : *race.onlyNpcAgentsList) {
        rival->GetGameObject().SetActive(true);
        rival->ThawAgent();
        rival->StartRoutine(race.SlowDown(rival, false));
    }
    // Runs past the longest length of 99. An opponent that did not stop keeps its 0 and fails the
    // lower bound below.
    for (int frame = 1; frame <= 120; ++frame) {
        fixture.world.Frame();
        for (std::size_t i = 0; i < stoppedAfter.size(); ++i) {
            // The test for 0 keeps the first frame on which the ship was seen stopped; without it
            // the value would go on rising to 120.
            if (stoppedAfter[i] == 0 && !(*race.onlyNpcAgentsList)[i]->Enabled()) stoppedAfter[i] = frame;
        }
    }
    for (int frames : stoppedAfter) {
        EXPECT_GE(frames, 70);
        EXPECT_LE(frames, 99);
    }
    EXPECT_GT(std::set<int>(stoppedAfter.begin(), stoppedAfter.end()).size(), 1u) << "each draws its own length";
}

}  // namespace
}  // namespace starlane
