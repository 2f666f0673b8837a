/*
 * Runs CheckReward on single, detached reward entries and compares the state it returns with what
 * the entry shows and what the profile then holds. The tests build a fresh RewardListFixture, set
 * the player's counters, and only then ask the entry, as the result depends on the counters at the
 * time of the call. One table-driven test covers which counter a goal reads; the others cover what
 * a grant changes in memory, on disk and on the entry's button.
 */
#include "game/flow/RewardObject.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/device/Haptics.h"
#include "game/flow/RewardListFixture.h"

namespace starlane {
namespace {

using testing::Goal;
using testing::RewardListFixture;

// The count of each kind of goal, with the profile's counters set apart so a wrong count shows:
// days 3, races 7, kills 20.
struct CountCase {
    ScriptableReward meta;
    // Compared only when the goal is still open; a granted entry hides its numbers, so there is no
    // count to read from it.
    int expectedCount;
    int result;
};

class CheckRewardCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(CheckRewardCounts, CountsTheGoalsCounterAndShowsTheProgress) {
    const CountCase c = GetParam();
    RewardListFixture fixture;
    fixture.player->daysPlayed = 3;
    fixture.player->racesPlayed = 7;
    fixture.player->killcounter = 20;
    RewardObject& reward = fixture.Entry(c.meta);
    EXPECT_EQ(reward.CheckReward(), c.result);
    if (c.result == RewardObject::GoalOpen) {
        EXPECT_EQ(reward.PlayerAmount(), c.expectedCount);
        EXPECT_EQ(reward.rewardNumbers->GetText(),
                  std::to_string(c.expectedCount) + "/" + std::to_string(c.meta.amount));
        // Both sides are cast first, as 3 / 10 in integers would give 0.
        EXPECT_FLOAT_EQ(reward.rewardProgress->GetFillAmount(),
                        static_cast<float>(c.expectedCount) / static_cast<float>(c.meta.amount));
        EXPECT_FALSE(reward.rewardChecked->GetGameObject().ActiveSelf());
    } else {
        EXPECT_FLOAT_EQ(reward.rewardProgress->GetFillAmount(), 1.0f);
        EXPECT_FALSE(reward.rewardNumbers->GetGameObject().ActiveSelf());
        EXPECT_TRUE(reward.rewardChecked->GetGameObject().ActiveSelf());
    }
}

// Only the kind flags of the second goal are merged in; amount, ship and league come from the
// first, so Both("daily", "liga", 10) keeps league 0.
ScriptableReward Both(const char* first, const char* second, int amount) {
    ScriptableReward meta = Goal(first, amount);
    const ScriptableReward other = Goal(second, amount);
    meta.daily = meta.daily || other.daily;
    meta.gamesPlayed = meta.gamesPlayed || other.gamesPlayed;
    meta.kills = meta.kills || other.kills;
    meta.liga = meta.liga || other.liga;
    return meta;
}

// A league goal counts races (7), not the player's league. In the two-kind rows the amount lies
// above both counters, so the goal stays open and the count shown tells which kind was chosen: 20
// of 30 for races with kills means kills won.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CheckRewardCounts,
    ::testing::Values(CountCase{Goal("daily", 10), 3, RewardObject::GoalOpen},
                      CountCase{Goal("races", 10), 7, RewardObject::GoalOpen},
                      CountCase{Goal("kills", 50), 20, RewardObject::GoalOpen},
                      CountCase{Goal("liga", 10, "nave", 2), 7, RewardObject::GoalOpen},
                      // First match wins: league before days, days before kills, kills before races.
                      CountCase{Both("daily", "liga", 10), 7, RewardObject::GoalOpen},
                      CountCase{Both("daily", "kills", 30), 3, RewardObject::GoalOpen},
                      CountCase{Both("races", "kills", 30), 20, RewardObject::GoalOpen},
                      // The goal reached exactly at its amount.
                      CountCase{Goal("kills", 20), 20, RewardObject::GrantedNow},
                      CountCase{Goal("daily", 3), 3, RewardObject::GrantedNow},
                      CountCase{Goal("races", 8), 7, RewardObject::GoalOpen}));

TEST(CheckReward, AKillGoalGrantsItsShipInLowerCaseOnceAndSavesIt) {
    RewardListFixture fixture;
    fixture.player->killcounter = 50;
    RewardObject& reward = fixture.Entry(Goal("kills", 50, "NAVE7"));
    EXPECT_EQ(reward.CheckReward(), RewardObject::GrantedNow);
    // A fresh profile already owns nave0; the granted ship is added behind it.
    const std::vector<std::string> owned{"nave0", "nave7"};
    EXPECT_EQ(*fixture.player->unlockedNaves, owned);
    // OnDisk reads the file through a separate SaveSystem, so this proves that the grant itself
    // saved the profile.
    EXPECT_EQ(*fixture.OnDisk().unlockedNaves, owned);
    // A second check finds the ship owned.
    EXPECT_EQ(reward.CheckReward(), RewardObject::GrantedEarlier);
    EXPECT_EQ(fixture.player->unlockedNaves->size(), 2u);

    // The entry's button makes the ship the current one; the haptic pulse is a selection.
    fixture.world.GetSystem<Haptics>().ClearHistory();
    // The current ship keeps the spelling of the reward ("NAVE7"), while the owned list holds it
    // in lower case.
    reward.button->OnClick().Invoke();
    EXPECT_EQ(fixture.player->currentNave, "NAVE7");
    ASSERT_FALSE(fixture.world.GetSystem<Haptics>().History().empty());
    EXPECT_EQ(fixture.world.GetSystem<Haptics>().History().back().kind, HapticKind::Selection);
    // Two checks have run on this entry, yet one listener remains; a second one would repeat the
    // click's work.
    EXPECT_EQ(reward.button->OnClick().ListenerCount(), 1);
}

TEST(CheckReward, ALeagueIsGrantedWithoutASaveAgainWhenLostAndKeptWhenHigher) {
    RewardListFixture fixture;
    fixture.player->racesPlayed = 10;
    // Puts the 10 races on disk. Without this the LoadPlayer below would bring back a count of 0,
    // and the goal could not be reached again.
    fixture.player->SavePlayer();
    RewardObject& reward = fixture.Entry(Goal("liga", 10, "nave", 2));
    EXPECT_EQ(reward.CheckReward(), RewardObject::GrantedNow);
    EXPECT_EQ(fixture.player->liga, 2);
    EXPECT_EQ(fixture.OnDisk().liga, 0) << "the league waits for the next save";
    // The league was never saved: the next start loads it lost and grants it again.
    fixture.player->LoadPlayer();
    EXPECT_EQ(fixture.player->liga, 0);
    EXPECT_EQ(reward.CheckReward(), RewardObject::GrantedNow);
    EXPECT_EQ(fixture.player->liga, 2);

    // The reward's league is 2, so a player in league 3 already has it and must not be moved down.
    fixture.player->liga = 3;
    EXPECT_EQ(reward.CheckReward(), RewardObject::GrantedEarlier);
    EXPECT_EQ(fixture.player->liga, 3);
    // No ship is granted by a league reward.
    EXPECT_EQ(fixture.player->unlockedNaves->size(), 1u);
}

TEST(CheckReward, ABuyableRewardCountsAsGrantedEarlierAndNoKindKeepsTheGoalState) {
    RewardListFixture fixture;
    ScriptableReward sold = Goal("kills", 500, "nave3");
    // The kill count is 0 of 500 here, so the result can only come from the buyable flag.
    sold.buyable = true;
    EXPECT_EQ(fixture.Entry(sold).CheckReward(), RewardObject::GrantedEarlier);
    // "none" matches no kind in Goal, so all four flags stay false and the count shown is 0.
    ScriptableReward none = Goal("none", 5, "nave4");
    RewardObject& open = fixture.Entry(none);
    EXPECT_EQ(open.CheckReward(), RewardObject::GoalOpen);
    EXPECT_EQ(open.rewardNumbers->GetText(), "0/5");
    EXPECT_EQ(fixture.player->unlockedNaves->size(), 1u);
}

}  // namespace
}  // namespace starlane
