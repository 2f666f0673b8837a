#include "game/ui/Configbtn.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/World.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// Enabled, it starts at scale 0 and steps to its grown size; told to shrink, it steps down and
// deactivates itself at the bound. The ratio is kept, so it grows again from where it stopped.
TEST(Configbtn, GrowsFromZeroShrinksAndHidesItself) {
    World world(testing::QuietSettings());
    GameObject& object = world.CreateObject("Sound");
    object.SetActive(false);
    Configbtn& button = object.AddComponent<Configbtn>();
    button.approachSpeed = 0.3f;
    button.shrinkBound = 0.1f;
    button.currentRatio = 0.1f;
    object.SetActive(true);
    EXPECT_EQ(object.GetTransform().LocalScale(), Vec3(0.0f)) << "at scale 0 when enabled";
    std::vector<float> scales;
    for (int i = 0; i < 5; ++i) {
        world.Frame();
        scales.push_back(object.GetTransform().LocalScale().x);
    }
    const std::vector<float> grown{0.4f, 0.7f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < grown.size(); ++i) EXPECT_NEAR(scales[i], grown[i], 1e-5f) << "frame " << i;
    EXPECT_FALSE(button.grow);

    button.shrink = true;
    world.RunFrames(3);
    EXPECT_NEAR(object.GetTransform().LocalScale().x, 0.1f, 1e-5f);
    EXPECT_FALSE(object.ActiveSelf()) << "hidden at the shrink bound";
    EXPECT_FALSE(button.shrink);

    // With the defaults the first frame is already the full size.
    Configbtn fresh;
    EXPECT_FLOAT_EQ(fresh.approachSpeed, 0.2f);
    EXPECT_FLOAT_EQ(fresh.growthBound, 1.0f);
    EXPECT_FLOAT_EQ(fresh.shrinkBound, 0.0f);
    EXPECT_FLOAT_EQ(fresh.currentRatio, 1.0f);
    EXPECT_FLOAT_EQ(fresh.epsilon, 0.01f);
    EXPECT_TRUE(fresh.grow);
}

}  // namespace
}  // namespace starlane
