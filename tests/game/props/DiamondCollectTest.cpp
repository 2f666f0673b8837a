#include "game/props/DiamondCollect.h"

#include <gtest/gtest.h>

#include "PropsWorld.h"
#include "game/core/Tags.h"

namespace starlane {
namespace {

// At start the magnet is off and the reach 200; the first collider tagged "player" through the
// trigger is remembered, others are not.
TEST(DiamondCollect, RemembersThePlayersShipOnly) {
    testing::PropsWorld props;
    GameObject& diamond = props.world.CreateObject("Diamond");
    diamond.AddComponent<BoxCollider>(Vec3(20.0f)).SetTrigger(true);
    DiamondCollect& collect = diamond.AddComponent<DiamondCollect>();
    collect.magnetEffect = true;
    collect.maxDistance = 5.0f;
    props.world.Frame(0.02);
    EXPECT_FALSE(collect.magnetEffect);
    EXPECT_FLOAT_EQ(collect.maxDistance, 200.0f);
    EXPECT_FLOAT_EQ(collect.maxLerpTime, 3.0f);
    props.Body("Opponent", Vec3(0.0f, 0.0f, -20.0f), Tags::Agent).SetVelocity(Vec3(0.0f, 0.0f, 60.0f));
    props.world.RunFrames(20, 0.02);
    EXPECT_FALSE(collect.spacePlayerObject);
    Rigidbody& ship = props.Body("Ship", Vec3(0.0f, 0.0f, -20.0f), Tags::Player);
    ship.SetVelocity(Vec3(0.0f, 0.0f, 60.0f));
    props.world.RunFrames(20, 0.02);
    EXPECT_EQ(collect.spacePlayerObject.Get(), &ship.GetGameObject());
}

}  // namespace
}  // namespace starlane
