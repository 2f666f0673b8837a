#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "game/ui/BtnPulse.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// The pulse's ratio, frame by frame, swings between its bounds by at most approachSpeed a frame
// and scales its target by it; with `wait` it rests after waitCounter pulses.
TEST(BtnPulse, SwingsBetweenItsBoundsAndRestsAfterItsCount) {
    World world(testing::QuietSettings());
    GameObject& object = world.CreateObject("Button");
    object.SetActive(false);
    BtnPulse& pulse = object.AddComponent<BtnPulse>();
    pulse.targetObject = &object;
    pulse.growthBound = 1.2f;
    pulse.shrinkBound = 0.9f;
    pulse.approachSpeed = 0.05f;
    object.SetActive(true);
    float highest = 0.0f, lowest = 10.0f, last = pulse.currentRatio;
    int turns = 0;
    bool growing = true;
    for (int frame = 0; frame < 60; ++frame) {
        world.Frame();
        const float ratio = pulse.currentRatio;
        EXPECT_LE(std::abs(ratio - last), pulse.approachSpeed + 1e-5f);
        EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, ratio);
        if ((ratio < last) == growing && ratio != last) {
            growing = !growing;
            ++turns;
        }
        highest = std::max(highest, ratio);
        lowest = std::min(lowest, ratio);
        last = ratio;
    }
    EXPECT_NEAR(highest, 1.2f, 1e-4f);
    EXPECT_NEAR(lowest, 0.9f, 1e-4f);
    EXPECT_GE(turns, 4);

    // With wait: after waitCounter pulses it holds its size for waitSeconds.
    pulse.wait = true;
    pulse.waitCounter = 2;
    pulse.waitSeconds = 1.0f;
    pulse.counter = 0;
    int held = 0;
    for (int frame = 0; frame < 240; ++frame) {
        const float before = pulse.currentRatio;
        world.Frame();
        held = pulse.currentRatio == before ? held + 1 : 0;
        if (held >= 50) break;
    }
    EXPECT_GE(held, 50) << "a rest of 1 s (60 frames) after two pulses";
    EXPECT_EQ(pulse.counter, 2);
}

}  // namespace
}  // namespace starlane
