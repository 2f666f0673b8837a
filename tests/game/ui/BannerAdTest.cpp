#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/ui/BannerAd.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// The background's image goes from clear to opaque in the banner's green, rising each frame, in
// about a second; without a background nothing happens.
TEST(BannerAd, BackgroundFadesInToTheBannerGreen) {
    World world(testing::QuietSettings());
    GameObject& banner = world.CreateObject("Banner");
    banner.SetActive(false);
    GameObject& background = world.CreateObject("ProgressBg", &banner.GetTransform());
    ui::Image& image = background.AddComponent<ui::Image>();
    BannerAd& ad = banner.AddComponent<BannerAd>();
    ad.progressBg = &background;
    banner.SetActive(true);
    EXPECT_EQ(ad.bgImage.Get(), &image);
    EXPECT_EQ(image.GetColor(), BannerAd::BannerColour);
    float last = 0.0f;
    for (int i = 0; i < 55; ++i) {
        world.Frame(1.0 / 60.0);
        EXPECT_GT(image.GetColor().a, last);
        last = image.GetColor().a;
    }
    EXPECT_LT(last, 1.0f);
    world.RunFrames(10);
    EXPECT_EQ(image.GetColor(), BannerAd::BannerColour.WithAlpha(1.0f));

    GameObject& bare = world.CreateObject("Bare");
    BannerAd& none = bare.AddComponent<BannerAd>();
    world.Frame();
    EXPECT_FALSE(none.bgImage);
}

}  // namespace
}  // namespace starlane
