/*
 * Moves a content rectangle with the finger and lets it glide afterwards. OnBeginDrag stores where
 * the finger and the content started, and OnDrag places the content from those two points.
 * LateUpdate measures the velocity from the content's movement while a drag lasts, then spends it
 * once the drag is over. Both paths pass through Clamp, which works in screen pixels and converts
 * its correction to units.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/scene/World.h"

namespace starlane::ui {

namespace {
// Below this speed (units per second) a glide stops.
constexpr float StopSpeedUnits = 1.0f;
}  // namespace

RectTransform* ScrollRect::GetViewport() const {
    if (RectTransform* rect = viewport.Get()) return rect;
    return GetComponent<RectTransform>();
}

void ScrollRect::OnDisable() {
    // The end-drag listeners are not called for a drag cut short here, since OnEndDrag then
    // returns early.
    dragging = false;
    velocity = Vec2(0.0f);
    hasPrevious = false;
}

Vec2 ScrollRect::PixelsToUnits(Vec2 pixels) const {
    const RectTransform* moved = content.Get();
    const Transform* parent = moved ? moved->GetTransform().Parent() : nullptr;
    const RectTransform* parentRect = parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
    // The anchored position is in the parent's units, so the parent's scale counts, not the
    // content's own: at 2 pixels per unit, 30 pixels are 15 units.
    const Vec2 scale = parentRect ? parentRect->PixelsPerUnit() : Vec2(1.0f);
    return Vec2(scale.x != 0.0f ? pixels.x / scale.x : 0.0f, scale.y != 0.0f ? pixels.y / scale.y : 0.0f);
}

Vec2 ScrollRect::Clamp(Vec2 position) const {
    RectTransform* moved = content.Get();
    const RectTransform* view = GetViewport();
    if (movementType != MovementType::Clamped || !moved || !view) return position;
    // Measure with the candidate position, then move back by what sticks out.
    const Vec2 current = moved->GetAnchoredPosition();
    // The layout reads the stored position, so the candidate is set for the measurement and must
    // be put back before returning.
    moved->SetAnchoredPosition(position);
    const Rect c = moved->ScreenRect();
    moved->SetAnchoredPosition(current);
    const Rect v = view->ScreenRect();
    Vec2 shift(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float cMin = axis == 0 ? c.XMin() : c.YMin();
        const float cMax = axis == 0 ? c.XMax() : c.YMax();
        const float vMin = axis == 0 ? v.XMin() : v.YMin();
        const float vMax = axis == 0 ? v.XMax() : v.YMax();
        float delta = 0.0f;
        // Content at least as large as the viewport must leave no gap: 20 to 320 over a view of 0
        // to 100 shifts by -20. Smaller content must not stick out: -10 to 40 shifts by 10. At
        // most one of the two ifs in a branch applies.
        if (cMax - cMin >= vMax - vMin) {
            if (cMin > vMin) delta = vMin - cMin;
            if (cMax < vMax) delta = vMax - cMax;
        } else {
            if (cMin < vMin) delta = vMin - cMin;
            if (cMax > vMax) delta = vMax - cMax;
        }
        shift[axis] = delta;
    }
    return position + PixelsToUnits(shift);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    if (!IsActiveAndEnabled()) return;
    dragging = true;
    velocity = Vec2(0.0f);
    pointerStart = data.pressPosition;  // the content keeps to the finger from where it went down
    if (RectTransform* moved = content.Get()) contentStart = moved->GetAnchoredPosition();
    onBeginDrag.Invoke(data);
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!dragging || !IsActiveAndEnabled()) return;
    if (RectTransform* moved = content.Get()) {
        Vec2 offset = PixelsToUnits(data.position - pointerStart);
        if (!horizontal) offset.x = 0.0f;
        if (!vertical) offset.y = 0.0f;
        // Placed from the start of the drag rather than by adding deltas, so no error builds up. A
        // finger 50 units past the edge must come back those 50 before the content moves again.
        moved->SetAnchoredPosition(Clamp(contentStart + offset));
    }
    onDrag.Invoke(data);
}

void ScrollRect::OnEndDrag(const PointerEventData& data) {
    if (!dragging) return;
    // Cleared before the listeners run, so a velocity they set is not overwritten by the
    // measurement in LateUpdate.
    dragging = false;
    onEndDrag.Invoke(data);
}

void ScrollRect::LateUpdate() {
    RectTransform* moved = content.Get();
    if (!moved) return;
    const float dt = GetWorld().GetTime().UnscaledDeltaTime();
    Vec2 position = moved->GetAnchoredPosition();
    if (dragging) {
        if (hasPrevious && dt > 0.0f) {
            const Vec2 now = (position - previousPosition) / dt;
            // Blends in a share of the new speed, 0.2 at a dt of 0.02 and all of it from 0.1 up,
            // to smooth uneven frames. A finger that rests before lifting lets the velocity fade.
            velocity = velocity + (now - velocity) * Math::Clamp01(dt * 10.0f);
        }
    } else if (inertia && dt > 0.0f && velocity != Vec2(0.0f)) {
        const Vec2 wanted = position + velocity * dt;
        const Vec2 clamped = Clamp(wanted);
        // The power makes the slowdown independent of frame rate: at 0.135, a speed of 100 is 13.5
        // after one second.
        velocity *= std::pow(decelerationRate, dt);
        for (int axis = 0; axis < 2; ++axis) {
            // A glide that hits the edge stops on that axis.
            if (std::abs(clamped[axis] - wanted[axis]) > Math::Epsilon) velocity[axis] = 0.0f;
            // The decay alone would only approach zero; this ends the glide.
            if (std::abs(velocity[axis]) < StopSpeedUnits) velocity[axis] = 0.0f;
        }
        position = clamped;
        moved->SetAnchoredPosition(position);
    } else if (!inertia) {
        velocity = Vec2(0.0f);
    }
    // Stored on idle frames too, so a new drag is measured from where the content last was.
    previousPosition = position;
    hasPrevious = true;
}

}  // namespace starlane::ui
