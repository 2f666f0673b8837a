// What the pointer router tells UI elements, and the interfaces through which it tells them.
//
// A component takes pointer events by deriving from Component and one or more of these
// interfaces. The router finds the topmost raycast target under the finger and sends each event
// to the nearest object, from that target up through its parents, that has an active and enabled
// component with the interface: so a button's label passes its presses to the button, and a drag
// that starts on a button inside a scroll view scrolls the view.
//
// Order for one finger: OnPointerDown; then, once it has moved past the drag threshold (or at the
// first movement for a handler that wants no threshold), OnBeginDrag and OnDrag for each move;
// on release OnPointerUp, OnPointerClick (only when no drag began and the finger is released over
// the same handler), then OnEndDrag. When a drag begins on another object than the pressed one,
// the pressed one gets its OnPointerUp at once and no click.
#pragma once

#include "engine/core/Math.h"

namespace starlane {
class Input;
}

namespace starlane::ui {

struct PointerEventData {
    /// Input's fingerId of the finger.
    int pointerId = 0;
    /// Where the finger is, pixels (origin bottom-left, y up).
    Vec2 position{0.0f};
    /// Movement since the previous event of this finger, pixels.
    Vec2 delta{0.0f};
    /// Where the finger went down, pixels.
    Vec2 pressPosition{0.0f};
    /// Whether a drag is under way.
    bool dragging = false;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// The finger went down on this element (or a child without a handler).
    virtual void OnPointerDown(const PointerEventData& data) { (void)data; }
    /// The finger that went down here was lifted or cancelled, wherever it is now.
    virtual void OnPointerUp(const PointerEventData& data) { (void)data; }
    /// Down and up on this element without a drag in between.
    virtual void OnPointerClick(const PointerEventData& data) { (void)data; }
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) { (void)data; }
    virtual void OnDrag(const PointerEventData& data) { (void)data; }
    virtual void OnEndDrag(const PointerEventData& data) { (void)data; }
    /// False: the drag begins at the first movement instead of after the router's threshold.
    virtual bool UsesDragThreshold() const { return true; }
};

/// An element that keeps the keyboard while selected (a text field). A press selects the nearest
/// such element under the finger and deselects the previous one; a press on nothing deselects.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    /// Every frame while selected, after pointer routing, with this frame's keys and text.
    virtual void OnUpdateSelected(const Input& input) { (void)input; }
};

}  // namespace starlane::ui
