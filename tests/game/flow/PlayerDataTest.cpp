/*
 * Checks that equality on PlayerData is sensitive to each listed member and compares the ship list
 * by its content. Each table row pairs a member's name with a change; the loop applies it to a
 * fresh record and expects a mismatch with a default one.
 */
#include "game/flow/PlayerData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace starlane {
namespace {

// The save tests compare whole profiles, so every member must take part in the comparison.
TEST(PlayerData, EqualityComparesEveryMemberAndTheShipListByContent) {
    const struct {
        const char* member;
        std::function<void(PlayerData&)> change;
    } cases[] = {
        {"daysPlayed", [](PlayerData& d) { d.daysPlayed = 2; }},
        {"liga", [](PlayerData& d) { d.liga = 1; }},
        {"level", [](PlayerData& d) { d.level = 3; }},
        {"sublevel", [](PlayerData& d) { d.sublevel = 1; }},
        {"killcounter", [](PlayerData& d) { d.killcounter = 9; }},
        {"firstLaunch", [](PlayerData& d) { d.firstLaunch = false; }},
        {"adsTrack", [](PlayerData& d) { d.adsTrack = false; }},
        {"analyticsTrack", [](PlayerData& d) { d.analyticsTrack = false; }},
        {"coins", [](PlayerData& d) { d.coins = -5; }},
        {"racesPlayed", [](PlayerData& d) { d.racesPlayed = 4; }},
        {"playerName", [](PlayerData& d) { d.playerName.reset(); }},
        {"unlockedNaves", [](PlayerData& d) { d.unlockedNaves->push_back("nave1"); }},
        {"currentNave", [](PlayerData& d) { d.currentNave = "nave1"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        PlayerData changed;
        c.change(changed);
        // Both operand orders are checked. Each record needs a list of its own: if defaults shared
        // one, the added "nave1" would appear on both sides and hide the difference.
        EXPECT_FALSE(changed == PlayerData());
        EXPECT_FALSE(PlayerData() == changed);
    }

    PlayerData copy;
    // Separate allocation, same single entry: comparing the pointers instead of the lists would
    // fail here.
    copy.unlockedNaves = std::make_shared<std::vector<std::string>>(1, "nave0");
    EXPECT_TRUE(copy == PlayerData());
}

}  // namespace
}  // namespace starlane
