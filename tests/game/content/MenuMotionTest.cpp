/*
 * Checks the menus' animation components in two ways: that they are attached to the expected
 * objects, and that running frames brings those objects to rest. Opening values are read before
 * the test runs any frames, and the same objects are read again once the motion has had time to
 * end. The quick settings are driven by taps, following the fan, the sound state and the passing
 * note through one opening and closing.
 */
#include "game/content/MenuMotion.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameFixture.h"
#include "game/ui/AnimateButtons.h"
#include "game/ui/AnimationRandomStart.h"
#include "game/ui/BannerAd.h"
#include "game/ui/BtnPulse.h"
#include "game/ui/FadeAnimation.h"
#include "game/ui/FadeIn.h"
#include "game/ui/RotateFlareHolder.h"
#include "game/ui/Skybox.h"
#include "support/TapByName.h"

namespace starlane {
namespace {

// Takes a plain function pointer, to which lambdas without captures convert. A missing object
// gives false just as a missing component does, so a renamed object fails the check instead of
// crashing it.
bool Has(World& world, const char* name, bool (*test)(const GameObject&)) {
    const GameObject* object = world.Find(name);
    return object && test(*object);
}

// Every menu motion sits where it belongs on a level scene, and the start menu's buttons end in
// their places, at their own colours, whatever slid or faded on the way.
TEST(MenuMotion, TheComponentsSitOnTheMenusAndSettle) {
    testing::GameFixture fixture(testing::GameFixture::Answered(2, 0));
    World& world = fixture.world;
    EXPECT_TRUE(
        Has(world, "StartMenu", [](const GameObject& o) { return o.GetComponent<FadeAnimation>() != nullptr; }));
    for (const char* button : {"PlayButton", "ShopButton", "MapButton", "ConfigButton", "AboutButton"}) {
        EXPECT_TRUE(Has(world, button, [](const GameObject& o) { return o.GetComponent<AnimateButtons>() != nullptr; }))
            << button;
    }
    EXPECT_TRUE(Has(world, "PlayButton", [](const GameObject& o) { return o.GetComponent<BtnPulse>() != nullptr; }));
    EXPECT_TRUE(Has(world, "Banner", [](const GameObject& o) { return o.GetComponent<BannerAd>() != nullptr; }));
    for (const char* badge : {"ShopNotification", "MapNotification"}) {
        EXPECT_TRUE(Has(world, badge, [](const GameObject& o) {
            return o.GetComponent<AnimationRandomStart>() != nullptr;
        })) << badge;
    }
    EXPECT_TRUE(
        Has(world, "FlareHolder", [](const GameObject& o) { return o.GetComponent<RotateFlareHolder>() != nullptr; }));
    EXPECT_TRUE(Has(world, "Sky", [](const GameObject& o) { return o.GetComponent<Skybox>() != nullptr; }));
    // Passing true searches inactive objects as well, since a backdrop need not be showing while
    // the start menu is open.
    EXPECT_NE(world.FindObjectOfType<FadeIn>(true), nullptr) << "the pop-ups' backdrops fade in";

    const GameObject& play = *world.Find("PlayButton");
    // Has to be read before the frames below run, because by then the fade and the slide are over
    // and the opening state is gone.
    const ui::Color playColour = play.GetComponent<ui::Image>()->DrawnColor();
    EXPECT_LT(playColour.a, 0.1f) << "clear as the menu opens";
    EXPECT_NE(play.GetTransform().LocalPosition(), Vec3(0.0f)) << "below its place";
    world.RunFrames(120);
    // Compared exactly, so the slide must end on its place and not merely near it.
    EXPECT_EQ(play.GetTransform().LocalPosition(), Vec3(0.0f));
    EXPECT_EQ(world.Find("ShopButton")->GetTransform().LocalPosition(), Vec3(0.0f));
    const ui::Color settled = play.GetComponent<ui::Image>()->DrawnColor();
    EXPECT_FLOAT_EQ(settled.a, 1.0f);
    // Full alpha alone would also pass for a button left white, where green and red are equal.
    EXPECT_GT(settled.g, settled.r) << "its own green under the white fade";
    EXPECT_GT(world.Find("BannerBack")->GetComponent<ui::Image>()->GetColor().a, 0.99f) << "the banner faded in";
}

// The quick settings fan out from their button, each mutes or buzzes, says so in a passing note
// and closes the fan; pressing Play leaves a ring that is gone a second later.
TEST(MenuMotion, QuickSettingsFanOutAndThePlayRingGoes) {
    testing::GameFixture fixture(testing::GameFixture::Answered(2, 0));
    World& world = fixture.world;
    world.RunFrames(90);
    // Looks the button up afresh on each call and measures its width on the screen, so one number
    // tells the state of the fan: below 1 it is closed, above 50 open.
    const auto fanWidth = [&world] {
        return world.Find("QuickSoundButton")->GetComponent<ui::RectTransform>()->ScreenRect().width;
    };
    EXPECT_LT(fanWidth(), 1.0f) << "closed";
    ASSERT_TRUE(testing::TapByName(world, "QuickSettingsButton"));
    world.RunFrames(30);
    EXPECT_GT(fanWidth(), 50.0f) << "open";
    ASSERT_TRUE(testing::TapByName(world, "QuickSoundButton"));
    EXPECT_TRUE(world.GetSystem<AudioSystem>().IsPaused());
    // Stops the test if the note is not showing, because the next line dereferences it without a
    // check.
    ASSERT_TRUE(fixture.Shown("QuickSettingsNote"));
    EXPECT_EQ(world.Find("QuickSettingsNote")->GetComponentInChildren<ui::Text>()->GetText(), "Sound off");
    world.RunFrames(30);
    EXPECT_LT(fanWidth(), 1.0f) << "closed again";
    // Together with the 30 frames above, the note has had 270 frames since the tap to disappear.
    world.RunFrames(240);
    EXPECT_FALSE(fixture.Shown("QuickSettingsNote")) << "the note left by itself";

    ASSERT_TRUE(testing::TapByName(world, "PlayButton"));
    EXPECT_TRUE(fixture.Shown("PressRing"));
    // At 60 frames a second, 70 frames are about 1.17 seconds, which passes the ring's one second
    // with a few frames to spare.
    world.RunFrames(70);
    EXPECT_FALSE(fixture.Shown("PressRing")) << "destroyed a second later";
}

}  // namespace
}  // namespace starlane
