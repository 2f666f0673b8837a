/*
 * Follows the crown from the player's ship to an opponent's and checks how strongly it is drawn
 * over each. The race controller hangs the crown on the leader's transform, and the look component
 * then moves its alpha over fadeSeconds, so the test waits for the new parent before it judges the
 * fade.
 */
#include "game/race/LeaderCrown.h"

#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "engine/render/MeshRenderer.h"

namespace starlane {
namespace {

using testing::RaceFixture;

// Every mesh of the crown drawn at this alpha, blended only when not whole.
void ExpectDrawnAt(const GameObject& crown, float alpha, const char* where) {
    const std::vector<MeshRenderer*> meshes = crown.GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_FALSE(meshes.empty());
    for (const MeshRenderer* mesh : meshes) {
        EXPECT_FLOAT_EQ(mesh->material.FinalColour().w, alpha) << where;
        EXPECT_EQ(mesh->material.blend, alpha < 1.0f ? BlendMode::Alpha : BlendMode::Opaque) << where;
    }
}

TEST(LeaderCrown, FadedOverThePlayersOwnShipAndWholeOverAnOpponent) {
    RaceFixture fixture;
    World& world = fixture.world;
    RaceManager& race = fixture.Race();
    race.StartRaceFunc();
    ASSERT_TRUE(world.RunUntil([&] { return !fixture.Game().gameOver; }, 60 * 30));
    ASSERT_TRUE(race.coronaFirstPosition);
    GameObject& crown = *race.coronaFirstPosition;
    LeaderCrown* look = crown.GetComponent<LeaderCrown>();
    ASSERT_NE(look, nullptr) << "the crown template carries its look";
    const float faded = look->ownShipAlpha;
    // The fade check further down uses 0.5 as its upper bound, which means something only if the
    // faded value lies below it.
    ASSERT_LT(faded, 0.5f);

    // The player leads at the release.
    world.RunFrames(static_cast<int>(look->fadeSeconds * 60.0f) + 2);
    ASSERT_EQ(crown.GetTransform().Parent(), &race.spacePlayer->GetTransform());
    EXPECT_FLOAT_EQ(look->Alpha(), faded);
    ExpectDrawnAt(crown, faded, "over the player's ship");

    // An opponent takes the lead: the crown comes up to whole in fadeSeconds, not at once.
    for (const Ref<SpaceAgent>& ship : race.agentList) ship->FreezeAgent();
    // The ships are frozen first so that their driving does not undo the lead of 500 set by hand.
    SpaceAgent& rival = *race.agentList[2];
    rival.zPosition = race.spacePlayer->zPosition + 500;
    // The crown changes ships in a later frame, not with the assignment. The limit counts frames
    // since the world began, not since this loop.
    while (crown.GetTransform().Parent() != &rival.GetTransform()) {
        ASSERT_LT(world.GetTime().FrameCount(), 60 * 60) << "the crown never went to the leader";
        world.Frame();
    }
    EXPECT_GT(look->Alpha(), faded);
    EXPECT_LT(look->Alpha(), 0.5f) << "a fade, not a jump";
    // The cast drops a part of a frame, so two are added: a fade of 0.5 s would run 30 + 2 frames.
    world.RunFrames(static_cast<int>(look->fadeSeconds * 60.0f) + 2);
    EXPECT_FLOAT_EQ(look->Alpha(), 1.0f);
    ExpectDrawnAt(crown, 1.0f, "over the leading opponent");
}

}  // namespace
}  // namespace starlane
