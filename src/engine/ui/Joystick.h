// The on-screen joystick: a background the player presses and drags, and a handle that follows.
//
// Horizontal and Vertical are in [-1, 1]: the finger's offset from the background's centre
// divided by half the background's width (height), held inside the unit circle, so a finger past
// the edge gives a full deflection in its direction; offsets shorter than deadZone give 0. On
// release both go back to 0. While no finger holds it, the joystick reads Input's arrow-key and
// WASD axes (a desktop's keyboard steering), unless keyboardFallback is off.
//
// Put it on the background object, which needs a raycast-target Graphic to be pressed; the handle
// is a child RectTransform moved to show the deflection (handleRange x half the size).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace starlane::ui {

class Joystick final : public Component, public PointerHandler, public DragHandler {
public:
    Joystick() = default;

    /// While no finger holds it, moves the handle to the keys' or the controller stick's direction.
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    bool UsesDragThreshold() const override { return false; }

    /// Horizontal axis in [-1, 1] (right positive).
    float Horizontal() const { return Direction().x; }
    /// Vertical axis in [-1, 1] (up positive).
    float Vertical() const { return Direction().y; }
    /// Both axes.
    Vec2 Direction() const;
    /// Whether a finger holds the joystick.
    bool IsHeld() const { return pointerId >= 0; }

    /// The handle image's rectangle; may be null.
    RectTransform* GetHandle() const { return handle.Get(); }
    void SetHandle(RectTransform* rect) { handle = rect; }

    /// How far the handle travels, in half sizes of the background.
    float handleRange = 1.0f;
    /// Deflections shorter than this (in [0, 1)) read as 0.
    float deadZone = 0.0f;
    /// Whether the arrow keys, WASD and a controller's left stick or d-pad steer while no finger
    /// holds the joystick.
    bool keyboardFallback = true;

    /// The axes for a finger at `pointer` on a background at `background` (both pixels).
    static Vec2 AxesFor(Vec2 pointer, const Rect& background, float deadZone);

private:
    void Track(Vec2 pointer);
    void Release();

    Ref<RectTransform> handle;
    int pointerId = -1;
    Vec2 input{0.0f};
};

}  // namespace starlane::ui
