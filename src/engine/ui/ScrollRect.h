// A scroll view: dragging inside it moves its content rectangle, horizontally, vertically or
// both; after release the content glides on with its velocity, slowing down each second by the
// deceleration rate (inertia).
//
// The viewport (its own rectangle unless set) is the window onto the content; put a RectMask on
// it so that content outside is neither drawn nor hit. With MovementType::Clamped the content is
// kept covering the viewport (content smaller than the viewport is kept inside it); Unrestricted
// lets it go anywhere. Motion runs on unscaled time, so a paused game still scrolls.
//
// Drag listeners get the router's PointerEventData (pixel positions) in the order begin, drag
// (each move), end. Game components that page a list (snapping) listen here and move the content
// themselves; StopMovement() ends the glide.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace starlane::ui {

enum class MovementType { Unrestricted, Clamped };

class ScrollRect final : public Component, public DragHandler {
public:
    ScrollRect() = default;

    void OnDisable() override;
    void LateUpdate() override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

    /// The rectangle that moves (a child of the viewport); may be null.
    RectTransform* GetContent() const { return content.Get(); }
    void SetContent(RectTransform* rect) { content = rect; }
    /// The visible window; null: this object's own rectangle.
    RectTransform* GetViewport() const;
    void SetViewport(RectTransform* rect) { viewport = rect; }

    /// Whether drags move the content sideways.
    bool horizontal = true;
    /// Whether drags move the content up and down.
    bool vertical = true;
    /// How far the content may go (see the top of this file).
    MovementType movementType = MovementType::Clamped;
    /// Whether the content glides on after a drag.
    bool inertia = true;
    /// Part of the velocity left after one second of gliding, in [0, 1).
    float decelerationRate = 0.135f;

    /// Content velocity, units per second.
    Vec2 GetVelocity() const { return velocity; }
    void SetVelocity(Vec2 value) { velocity = value; }
    /// Stops the glide (velocity zero).
    void StopMovement() { velocity = Vec2(0.0f); }
    /// Whether a drag is under way.
    bool IsDragging() const { return dragging; }

    /// Listeners of a drag's begin, of each of its moves, and of its end.
    UiEvent<const PointerEventData&>& OnBeginDragEvent() { return onBeginDrag; }
    UiEvent<const PointerEventData&>& OnDragEvent() { return onDrag; }
    UiEvent<const PointerEventData&>& OnEndDragEvent() { return onEndDrag; }

private:
    /// The content position kept within the bounds (Clamped), units.
    Vec2 Clamp(Vec2 position) const;
    /// Content movement in units for a pointer movement in pixels.
    Vec2 PixelsToUnits(Vec2 pixels) const;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    Vec2 velocity{0.0f};
    bool dragging = false;
    Vec2 contentStart{0.0f};
    Vec2 pointerStart{0.0f};
    Vec2 previousPosition{0.0f};
    bool hasPrevious = false;
    UiEvent<const PointerEventData&> onBeginDrag;
    UiEvent<const PointerEventData&> onDrag;
    UiEvent<const PointerEventData&> onEndDrag;
};

}  // namespace starlane::ui
