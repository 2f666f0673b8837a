/*
 * Checks how JSON reward lists become ScriptableReward values, which lists are refused, and what
 * the game's own list must contain. Some tests hand text straight to ParseList, others give
 * LoadList a path. Both return a result that tests false on failure and leave the reason in the
 * caller's error string, which the assertions print or search.
 */
#include "game/flow/ScriptableReward.h"

#include <gtest/gtest.h>

#include <set>

namespace starlane {
namespace {

TEST(ScriptableReward, ReadsEveryFieldAndKeepsTheDefaultsOfTheOthers) {
    std::string error;
    // The second entry omits rewardNave and still parses, keeping the default "nave", while the
    // empty entry among the bad cases is refused over that same default.
    const auto list = ScriptableReward::ParseList(
        R"({"rewards": [{"kills": true, "buyable": false, "amount": 50, "explicationText": "Take down 50 rivals",
                          "rewardNave": "nave4", "rewardImage": "circle"},
                         {"liga": true, "buyable": false, "amount": 10, "rewardLiga": 2, "daily": true,
                          "gamesPlayed": true}, {"rewardNave": "nave6"}]})",
        "test", error);
    ASSERT_TRUE(list) << error;
    // A fatal check, because the indexing below would read past the end of a shorter list.
    ASSERT_EQ(list->size(), 3u);
    const ScriptableReward& kill = (*list)[0];
    EXPECT_TRUE(kill.kills);
    // buyable defaults to true, so this also proves that an explicit false in the text overrides
    // the default.
    EXPECT_FALSE(kill.daily || kill.liga || kill.gamesPlayed || kill.buyable);
    EXPECT_EQ(kill.amount, 50);
    EXPECT_EQ(kill.explicationText, "Take down 50 rivals");
    EXPECT_EQ(kill.rewardNave, "nave4");
    EXPECT_EQ(kill.rewardImage, "circle");
    const ScriptableReward& league = (*list)[1];
    EXPECT_TRUE(league.liga && league.daily && league.gamesPlayed);
    EXPECT_EQ(league.rewardLiga, 2);
    EXPECT_EQ(league.rewardNave, "nave");
    const ScriptableReward plain;
    EXPECT_TRUE(plain.buyable);
    EXPECT_EQ(plain.amount, 1000);
    EXPECT_EQ(plain.rewardNave, "nave");
}

struct BadCase {
    const char* text;
    // A fragment the message must contain, not the whole message.
    const char* error;
};

class BadRewardAsset : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadRewardAsset, IsRefusedNamingTheFileAndThePlace) {
    std::string error;
    EXPECT_FALSE(ScriptableReward::ParseList(GetParam().text, "rewards.json", error));
    // Searching backwards from position 0 can match only at the start, so the result is 0 exactly
    // when the message begins with this prefix.
    EXPECT_EQ(error.rfind("reward asset rewards.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Entry indices in the messages count from 0: a bad second entry is reported as rewards[1].
INSTANTIATE_TEST_SUITE_P(
    Assets, BadRewardAsset,
    ::testing::Values(BadCase{"[]", "object"}, BadCase{R"({"reward": []})", "reward"},
                      BadCase{R"({"rewards": [{"amount": 0, "rewardNave": "nave1"}]})", "rewards[0].amount"},
                      BadCase{R"({"rewards": [{"rewardNave": "nave1"}, {"kills": 1, "rewardNave": "nave2"}]})",
                              "rewards[1].kills"},
                      BadCase{R"({"rewards": [{"rewardNave": "nave1", "cost": 5}]})", "rewards[0]"},
                      BadCase{R"({"rewards": [{"rewardNave": "Nave1"}]})", "rewards[0].rewardNave: 'Nave1'"},
                      BadCase{R"({"rewards": [{}]})", "rewards[0].rewardNave: 'nave'"},
                      BadCase{R"({"rewards": [{"rewardNave": "nave1"}, {"rewardNave": "nave1"}]})",
                              "rewards[1].rewardNave: ship 'nave1' is listed twice"},
                      BadCase{R"({"rewards": [3]})", "rewards[0]: expected an object"},
                      BadCase{R"({"rewards": [{"rewardNave": "nave1",)", "byte"}));

TEST(ScriptableReward, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(ScriptableReward::LoadList("/nonexistent/rewards.json", error));
    EXPECT_NE(error.find("/nonexistent/rewards.json"), std::string::npos) << error;
}

TEST(ScriptableReward, TheGamesListHasTheStarterAGoalOfEachKindAndShipsToBuy) {
    std::string error;
    // Reads the real asset, so editing that file can fail this test.
    const auto list = ScriptableReward::LoadList(ScriptableReward::DefaultFile(), error);
    ASSERT_TRUE(list) << error;
    std::set<std::string> kinds;
    bool starter = false;
    for (const ScriptableReward& reward : *list) {
        if (reward.rewardNave == "nave0") starter = true;
        // The first match wins, so each reward adds at most one kind: a league goal that also sets
        // daily counts only as "liga".
        if (reward.buyable)
            kinds.insert("buy");
        else if (reward.liga)
            kinds.insert("liga");
        else if (reward.daily)
            kinds.insert("daily");
        else if (reward.kills)
            kinds.insert("kills");
        else if (reward.gamesPlayed)
            kinds.insert("races");
        if (!reward.buyable) {
            EXPECT_FALSE(reward.explicationText.empty()) << reward.rewardNave;
        }
    }
    EXPECT_TRUE(starter);
    // Only these five names can be inserted, so equality means each kind occurs at least once.
    EXPECT_EQ(kinds, (std::set<std::string>{"buy", "liga", "daily", "kills", "races"}));
}

}  // namespace
}  // namespace starlane
