#include "game/ui/FadeOut.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// Full alpha for half a second, then down by the frame time while at least 0, ending at exactly 0
// with the object still active.
TEST(FadeOut, HoldsHalfASecondThenFallsToZero) {
    World world(testing::QuietSettings());
    GameObject& object = world.CreateObject("Curtain");
    object.SetActive(false);
    ui::Image& image = object.AddComponent<ui::Image>();
    image.SetColor(ui::Color{0.0f, 0.0f, 0.0f, 0.2f});
    object.AddComponent<FadeOut>();
    object.SetActive(true);
    EXPECT_EQ(image.GetColor(), ui::Color::White()) << "white and opaque at the enabling";
    std::vector<float> alphas;
    for (int i = 0; i < 8; ++i) {
        world.Frame(0.15);
        alphas.push_back(image.GetColor().a);
    }
    // The hold ends in the fourth frame (0.6 s > 0.5 s); from there 1, 0.85, 0.7 ... each frame.
    const std::vector<float> expected{1.0f, 1.0f, 1.0f, 1.0f, 0.85f, 0.7f, 0.55f, 0.4f};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-5f) << "frame " << i;
    world.RunFrames(10, 0.15);
    EXPECT_EQ(image.GetColor(), ui::Color::White().WithAlpha(0.0f));
    EXPECT_TRUE(object.ActiveSelf()) << "the object stays";
}

// Without an image nothing happens.
TEST(FadeOut, ObjectWithoutAnImageIsLeftAlone) {
    World world(testing::QuietSettings());
    GameObject& object = world.CreateObject("Label");
    object.SetActive(false);
    ui::Text& text = object.AddComponent<ui::Text>();
    text.SetColor(ui::Color{0.5f, 0.5f, 0.5f, 0.5f});
    object.AddComponent<FadeOut>();
    object.SetActive(true);
    world.RunFrames(120);
    EXPECT_EQ(text.GetColor(), (ui::Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

}  // namespace
}  // namespace starlane
