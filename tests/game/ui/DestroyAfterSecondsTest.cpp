#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/ui/DestroyAfterSeconds.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// Removed 1 s of game time after enabling, not before; its children go with it.
TEST(DestroyAfterSeconds, RemovesItsObjectOneSecondLater) {
    World world(testing::QuietSettings());
    GameObject& object = world.CreateObject("Note");
    world.CreateObject("Child", &object.GetTransform());
    object.AddComponent<DestroyAfterSeconds>();
    world.RunFrames(57);  // 0.95 s
    EXPECT_NE(world.Find("Note"), nullptr);
    world.RunFrames(5);
    EXPECT_EQ(world.Find("Note"), nullptr);
    EXPECT_EQ(world.Find("Child"), nullptr);
}

}  // namespace
}  // namespace starlane
