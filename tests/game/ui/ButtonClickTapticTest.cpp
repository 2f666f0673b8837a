/*
 * Presses a button by invoking its click event and reads the Haptics history to see what
 * ButtonClickTaptic sent.
 */
#include <gtest/gtest.h>

#include "engine/device/Haptics.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/ui/ButtonClickTaptic.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// A press gives one Selection pulse, and none while haptics are switched off.
TEST(ButtonClickTaptic, PressGivesTheSelectionPulse) {
    World world(testing::QuietSettings());
    GameObject& object = world.CreateObject("Button");
    ui::Button& button = object.AddComponent<ui::Button>();
    object.AddComponent<ButtonClickTaptic>();
    // Lets the component start before the first press.
    world.Frame();
    Haptics& haptics = world.GetSystem<Haptics>();
    button.OnClick().Invoke();
    // Fatal, since back() on an empty history would be undefined.
    ASSERT_EQ(haptics.History().size(), 1u);
    EXPECT_EQ(haptics.History().back().kind, HapticKind::Selection);
    haptics.SetEnabled(false);
    button.OnClick().Invoke();
    // The history still holds just the first pulse, so the second press added nothing.
    EXPECT_EQ(haptics.History().size(), 1u);
}

}  // namespace
}  // namespace starlane
