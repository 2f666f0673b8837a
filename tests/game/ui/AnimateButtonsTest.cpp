#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/ui/AnimateButtons.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// The slide waits its 2 s at minus the offset, then takes 30 frames back and ends at exactly 0,
// at any frame rate.
TEST(AnimateButtons, WaitsThenSlidesToZeroInThirtyFrames) {
    for (const double frameSeconds : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 144.0, 0.3}) {
        World world(testing::QuietSettings());
        GameObject& object = world.CreateObject("Button");
        object.SetActive(false);
        const Vec3 offset(0.3f, -740.0f, 0.1f);
        object.AddComponent<AnimateButtons>().offset = offset;
        object.SetActive(true);
        const Transform& transform = object.GetTransform();
        EXPECT_EQ(transform.LocalPosition(), -offset);
        while (world.GetTime().Seconds() + frameSeconds < 1.99) {
            world.Frame(frameSeconds);
        }
        EXPECT_EQ(transform.LocalPosition(), -offset) << "still waiting at " << frameSeconds;
        int moving = 0;
        for (int i = 0; i < 200 && transform.LocalPosition() != Vec3(0.0f); ++i) {
            world.Frame(frameSeconds);
            ++moving;
        }
        EXPECT_EQ(transform.LocalPosition(), Vec3(0.0f)) << frameSeconds;
        // The first two steps may share a frame: the wait can end in the routine pass, and the end of
        // that frame takes the second.
        EXPECT_GE(moving, AnimateButtons::Steps - 1) << frameSeconds;
        EXPECT_LE(moving, AnimateButtons::Steps) << frameSeconds;
        for (int i = 0; i < 5; ++i) world.Frame(frameSeconds);
        EXPECT_EQ(transform.LocalPosition(), Vec3(0.0f)) << "stays";
    }
}

}  // namespace
}  // namespace starlane
