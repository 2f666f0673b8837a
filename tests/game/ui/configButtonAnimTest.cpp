#include "game/ui/configButtonAnim.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/World.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// A fan that opens while "active" holds and closes when it is cleared.
const char* const Fan = R"({
  "parameters": ["active"],
  "clips": {"closed": {"seconds": 1, "keys": [{"time": 0, "scale": [0, 0, 1]}]},
            "open": {"seconds": 1, "keys": [{"time": 0, "scale": [1, 1, 1]}]}},
  "states": [{"name": "closed", "clip": "closed"}, {"name": "open", "clip": "open"}],
  "transitions": [{"from": "closed", "to": "open", "when": {"active": true}},
                  {"from": "open", "to": "closed", "when": {"active": false}}]
})";

// OpenCloseConfig flips the parameter each press and the controller follows it; CloseMenu always
// leaves it false, from either side.
TEST(configButtonAnim, FlipsTheActiveParameterAndCloseMenuClearsIt) {
    World world(testing::QuietSettings());
    GameObject& fan = world.CreateObject("Fan");
    ui::Animator& animator = fan.AddComponent<ui::Animator>();
    std::string error;
    animator.controller =
        std::make_shared<const ui::AnimatorController>(ui::AnimatorController::Parse(Fan, "fan.json", error).value());
    configButtonAnim& config = world.CreateObject("SettingsButton").AddComponent<configButtonAnim>();
    config.anim = &animator;
    world.Frame();
    EXPECT_EQ(fan.GetTransform().LocalScale().x, 0.0f);

    const struct {
        bool open;  // true: OpenCloseConfig, false: CloseMenu
        bool active;
    } presses[] = {{true, true}, {true, false}, {true, true}, {false, false}, {false, false}, {true, true}};
    for (const auto& press : presses) {
        if (press.open) {
            config.OpenCloseConfig();
        } else {
            config.CloseMenu();
        }
        world.Frame();
        EXPECT_EQ(animator.GetBool(configButtonAnim::ActiveParameter), press.active);
        EXPECT_EQ(animator.CurrentState(), press.active ? "open" : "closed");
        EXPECT_EQ(fan.GetTransform().LocalScale().x, press.active ? 1.0f : 0.0f);
    }
    EXPECT_FALSE(world.GetLog().Contains("has no parameter"));
}

}  // namespace
}  // namespace starlane
