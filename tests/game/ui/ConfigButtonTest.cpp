#include "game/ui/ConfigButton.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/ui/Configbtn.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

struct Fan {
    Fan() : world(testing::QuietSettings()) {
        for (GameObject** button : {&sound, &vibration}) {
            *button = &world.CreateObject("FanButton");
            Configbtn& step = (*button)->AddComponent<Configbtn>();
            step.approachSpeed = 0.25f;
        }
        GameObject& settings = world.CreateObject("Settings");
        settings.SetActive(false);
        fan = &settings.AddComponent<ConfigButton>();
        fan->buttons = {Ref<GameObject>(sound), Ref<GameObject>(vibration)};
        settings.SetActive(true);
    }
    float Scale() const { return sound->GetTransform().LocalScale().x; }
    World world;
    GameObject* sound = nullptr;
    GameObject* vibration = nullptr;
    ConfigButton* fan = nullptr;
};

// It closes at creation: the shown buttons shrink away and hide themselves. Opening shows them and
// they grow from 0; the settings button's toggle flips between the two.
TEST(ConfigButton, ClosesAtCreationOpensAndToggles) {
    Fan f;
    EXPECT_FALSE(f.fan->open);
    f.world.RunFrames(5);
    EXPECT_FALSE(f.sound->ActiveSelf());
    EXPECT_FALSE(f.vibration->ActiveSelf());

    f.fan->ToggleConfig();
    EXPECT_TRUE(f.fan->open);
    EXPECT_TRUE(f.sound->ActiveSelf());
    EXPECT_TRUE(f.vibration->ActiveSelf());
    f.world.Frame();
    EXPECT_NEAR(f.Scale(), 0.25f, 1e-5f) << "grows from the ratio the shrink left";
    f.world.RunFrames(4);
    EXPECT_NEAR(f.Scale(), 1.0f, 1e-5f);

    f.fan->ToggleConfig();
    EXPECT_FALSE(f.fan->open);
    f.world.RunFrames(5);
    EXPECT_FALSE(f.sound->ActiveSelf());
}

// Closing while a button still grows makes it shrink from its current size, then hide.
TEST(ConfigButton, ClosingWhileGrowingShrinksFromWhereItIs) {
    Fan f;
    f.world.RunFrames(5);
    f.fan->OpenConfig();
    f.world.RunFrames(2);
    ASSERT_NEAR(f.Scale(), 0.5f, 1e-5f);
    f.fan->CloseConfig();
    f.world.Frame();
    EXPECT_NEAR(f.Scale(), 0.25f, 1e-5f) << "down from 0.5, not from the grown size";
    EXPECT_TRUE(f.sound->ActiveSelf());
    f.world.Frame();
    EXPECT_FALSE(f.sound->ActiveSelf());
}

}  // namespace
}  // namespace starlane
