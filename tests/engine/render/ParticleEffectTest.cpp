/*
 * Follows an effect made by CreateStopped through its life in a world: it idles as a child object,
 * is copied along with its parent, and emits once Play is called.
 */
#include "engine/render/ParticleEffect.h"

#include <gtest/gtest.h>

#include "engine/render/TestParticles.h"
#include "engine/scene/World.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// A stopped effect shows nothing until played, sits under its parent, and its copies wait too.
TEST(ParticleEffect, CreateStoppedWaitsForPlayAndSoDoItsCopies) {
    World world(testing::QuietSettings());
    GameObject& ship = world.CreateObject("Ship");
    ParticleEffect& effect = ParticleEffect::CreateStopped(world, "Exhaust", ship.GetTransform(), testing::Stream());
    // Ten frames give an effect that starts by itself time to show particles; checking right after
    // creation would prove little.
    world.RunFrames(10);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_EQ(effect.ParticleCount(), 0u);
    EXPECT_EQ(effect.GetGameObject().Name(), "Exhaust");
    EXPECT_EQ(effect.GetTransform().Parent(), &ship.GetTransform());
    // Waiting is a state of the effect alone. Its object stays active, so Play is enough to start
    // it.
    EXPECT_TRUE(effect.GetGameObject().ActiveInHierarchy());

    // Copying the parent takes the child effect along, and the copy must keep the stopped state
    // and not start on its first frame.
    GameObject& copy = world.Instantiate(ship);
    world.RunFrames(10);
    ParticleEffect* copied = copy.GetComponentInChildren<ParticleEffect>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->IsPlaying());

    effect.Play();
    world.RunFrames(10);
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_GT(effect.ParticleCount(), 0u);
}

}  // namespace
}  // namespace starlane
