#include "game/ui/FadeIn.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// The alpha climbs by the frame time while it is at most 1, then is exactly 1; the picture keeps
// its own colour under the white tint.
TEST(FadeIn, RisesByTheFrameTimeAndEndsAtOne) {
    World world(testing::QuietSettings());
    GameObject& object = world.CreateObject("Backdrop");
    object.SetActive(false);
    ui::Image& image = object.AddComponent<ui::Image>();
    image.SetBaseColor(ui::Color{0.1f, 0.2f, 0.3f, 0.8f});
    image.SetColor(ui::Color{1.0f, 0.0f, 0.0f, 1.0f});
    object.AddComponent<FadeIn>();
    object.SetActive(true);
    EXPECT_EQ(image.GetColor(), ui::Color::White().WithAlpha(0.0f)) << "white and clear at the enabling";
    std::vector<float> alphas;
    for (int i = 0; i < 7; ++i) {
        world.Frame(0.3);
        alphas.push_back(image.GetColor().a);
    }
    const std::vector<float> expected{0.3f, 0.6f, 0.9f, 1.0f, 1.0f, 1.0f, 1.0f};
    ASSERT_EQ(alphas.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-5f) << "frame " << i;
    EXPECT_EQ(image.DrawnColor(), (ui::Color{0.1f, 0.2f, 0.3f, 0.8f})) << "the picture's own colour shows";
}

// Without an image nothing happens: a text on the object keeps its colour.
TEST(FadeIn, ObjectWithoutAnImageIsLeftAlone) {
    World world(testing::QuietSettings());
    GameObject& object = world.CreateObject("Label");
    object.SetActive(false);
    ui::Text& text = object.AddComponent<ui::Text>();
    text.SetColor(ui::Color{0.5f, 0.5f, 0.5f, 0.5f});
    FadeIn& fade = object.AddComponent<FadeIn>();
    object.SetActive(true);
    world.RunFrames(90);
    EXPECT_EQ(text.GetColor(), (ui::Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(fade.imgFade);
}

}  // namespace
}  // namespace starlane
