// Taps a UI element the way a player does: a finger down and up at the centre of the element found
// by its object name, one frame each, so the touch goes through hit testing like a real one.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/device/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace starlane::testing {

inline ::testing::AssertionResult TapByName(World& world, const std::string& name) {
    GameObject* object = world.Find(name);
    if (!object) return ::testing::AssertionFailure() << "no object named " << name;
    if (!object->ActiveInHierarchy()) return ::testing::AssertionFailure() << name << " is not shown";
    ui::RectTransform* rect = object->GetComponent<ui::RectTransform>();
    if (!rect) return ::testing::AssertionFailure() << name << " is not a UI element";
    const Vec2 centre = rect->ScreenRect().Center();
    Input& input = world.GetSystem<Input>();
    input.Inject(InputEvent::FingerDown(1, centre));
    world.Frame();
    input.Inject(InputEvent::FingerUp(1, centre));
    world.Frame();
    return ::testing::AssertionSuccess();
}

}  // namespace starlane::testing
