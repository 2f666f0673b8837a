/*
 * Turns a finger's position, or the key axes when no finger holds it, into a direction inside the
 * unit circle. OnPointerDown claims one finger by its id, and Track updates the axes and the
 * handle until Release forgets both.
 */
#include "engine/ui/Joystick.h"

#include "engine/device/Input.h"
#include "engine/scene/World.h"

namespace starlane::ui {

Vec2 Joystick::AxesFor(Vec2 pointer, const Rect& background, float deadZone) {
    const Vec2 radius = background.Size() * 0.5f;
    // An empty background would make the division below divide by zero.
    if (radius.x <= 0.0f || radius.y <= 0.0f) return Vec2(0.0f);
    Vec2 axes = (pointer - background.Center()) / radius;
    const float length = glm::length(axes);
    if (length < deadZone) return Vec2(0.0f);
    // On a 200 x 100 background, a finger 200 pixels right of the centre gives (2, 0), which
    // becomes (1, 0). Deflections between the dead zone and the edge are not rescaled, so the
    // value jumps from 0 to deadZone at its border.
    if (length > 1.0f) axes /= length;
    return axes;
}

Vec2 Joystick::Direction() const {
    if (IsHeld() || !keyboardFallback) return input;
    const Input* keys = GetWorld().FindSystem<Input>();
    if (!keys) return Vec2(0.0f);
    Vec2 axes(keys->GetAxis(InputAxis::Horizontal), keys->GetAxis(InputAxis::Vertical));
    const float length = glm::length(axes);
    // Two keys at once give (1, 1), of length 1.41; this makes it about (0.71, 0.71), so diagonals
    // are no faster.
    return length > 1.0f ? axes / length : axes;
}

void Joystick::Update() {
    // Keys and a controller's stick steer through Direction(); the handle shows it as a finger would.
    if (IsHeld() || !keyboardFallback) return;
    RectTransform* knob = handle.Get();
    const RectTransform* background = GetComponent<RectTransform>();
    if (!knob || !background) return;
    knob->SetAnchoredPosition(Direction() * background->ComputeNode().local.Size() * 0.5f * handleRange);
}

void Joystick::OnPointerDown(const PointerEventData& data) {
    // A second finger cannot take over while the first holds the joystick.
    if (IsHeld() || !IsActiveAndEnabled()) return;
    pointerId = data.pointerId;
    Track(data.position);
}

void Joystick::OnDrag(const PointerEventData& data) {
    if (data.pointerId == pointerId) Track(data.position);
}

void Joystick::OnPointerUp(const PointerEventData& data) {
    if (data.pointerId == pointerId) Release();
}

// Forgetting the finger here also makes its later drag events miss the id check.
void Joystick::OnDisable() { Release(); }

void Joystick::Track(Vec2 pointer) {
    const RectTransform* background = GetComponent<RectTransform>();
    if (!background) return;
    // One layout serves both needs: pixels to compare with the finger, and units to place the
    // handle.
    const LayoutNode node = background->ComputeNode();
    input = AxesFor(pointer, node.PixelRect(), deadZone);
    if (RectTransform* knob = handle.Get()) knob->SetAnchoredPosition(input * node.local.Size() * 0.5f * handleRange);
}

void Joystick::Release() {
    pointerId = -1;
    input = Vec2(0.0f);
    if (RectTransform* knob = handle.Get()) knob->SetAnchoredPosition(Vec2(0.0f));
}

}  // namespace starlane::ui
