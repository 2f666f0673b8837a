#include "game/props/RotateN.h"

#include <gtest/gtest.h>

#include "support/QuietWorld.h"

namespace starlane {
namespace {

// Free: the element turns by directionVector · speed · Δt each step, adding up. Fixed: its local
// rotation is set to that one step's angles, a tilt that does not grow.
TEST(RotateN, FreeModeAccumulatesFixedModeSetsOneStepsTilt) {
    for (const bool fixOneAxis : {false, true}) {
        World world(testing::QuietSettings());
        GameObject& element = world.CreateObject("Badge");
        RotateN& rotate = element.AddComponent<RotateN>();
        rotate.directionVector = Vec3(0.0f, 0.0f, 50.0f);
        rotate.speed = 2;
        rotate.fixOneAxis = fixOneAxis;
        world.Frame(0.0);
        world.RunFrames(30, 1.0 / 60.0);  // 25 steps of 0.02 s
        const float expected = fixOneAxis ? 2.0f : 50.0f;
        EXPECT_NEAR(element.GetTransform().LocalEulerAngles().z, expected, 0.05f) << fixOneAxis;
    }
}

}  // namespace
}  // namespace starlane
