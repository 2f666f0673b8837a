/*
 * Taps a toggle that starts on and checks its value, its check mark and its listeners.
 * SetIsOnWithoutNotify moves the check mark too but leaves the listeners out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Toggle.h"
#include "support/UiWorld.h"

namespace starlane::ui {
namespace {

using testing::UiWorld;

TEST(Toggle, ClickFlipsAndNotifiesOnlyOnChange) {
    UiWorld ui;
    RectTransform& rect = ui.MakeBox("Toggle", nullptr, Vec2(100.0f), Vec2(80.0f));
    Toggle& toggle = rect.GetGameObject().AddComponent<Toggle>();
    Image& check = ui.MakeBox("Check", &rect, Vec2(10.0f), Vec2(60.0f)).GetGameObject().AddComponent<Image>();
    // Keeps the check mark from catching taps meant for the toggle.
    check.SetRaycastTarget(false);
    toggle.SetCheckGraphic(&check);
    std::vector<bool> heard;
    toggle.OnValueChanged().AddListener([&heard](bool on) { heard.push_back(on); });

    ASSERT_TRUE(toggle.IsOn());
    ui.Tap(Vec2(140.0f));
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(check.Enabled()) << "the check mark hides while off";
    ui.Tap(Vec2(140.0f));
    toggle.SetIsOn(true);  // no change: no notification
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check.Enabled());
    toggle.SetInteractable(false);
    ui.Tap(Vec2(140.0f));
    EXPECT_FALSE(toggle.IsOn());
    // One entry for each of the first two taps; the tap while not interactable adds none.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace starlane::ui
