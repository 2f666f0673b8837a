/*
 * Checks that pilot names and values convert both ways and that unknown names give no pilot.
 */
#include "game/sim/Pilot.h"

#include <gtest/gtest.h>

namespace starlane {
namespace {

TEST(Pilot, NamesReadBackAndTheOldSpellingIsAnAlias) {
    for (Pilot pilot : {Pilot::Idle, Pilot::Follow, Pilot::Policy}) EXPECT_EQ(ParsePilot(PilotName(pilot)), pilot);
    EXPECT_STREQ(PilotName(Pilot::Idle), "idle");
    EXPECT_STREQ(PilotName(Pilot::Follow), "follow");
    EXPECT_STREQ(PilotName(Pilot::Policy), "policy");
    // An alias for reading only: Idle is still written as "idle".
    EXPECT_EQ(ParsePilot("none"), Pilot::Idle);
    EXPECT_EQ(ParsePilot(""), std::nullopt);
    // Matching is case-sensitive.
    EXPECT_EQ(ParsePilot("Follow"), std::nullopt);
    EXPECT_EQ(ParsePilot("player"), std::nullopt);
}

}  // namespace
}  // namespace starlane
