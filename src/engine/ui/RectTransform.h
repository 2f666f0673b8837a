// The rectangle of a UI element, placed relative to its parent's rectangle by anchors.
//
// Layout, in canvas units (the canvas scaler turns units into pixels):
// - the anchors are fractions of the parent's rectangle: anchorMin marks one corner, anchorMax the
//   other; equal anchors pin the element to one point, different ones stretch it with the parent;
// - size = (anchorMax - anchorMin) x parent size + sizeDelta;
// - the pivot (fractions of the element's own rectangle) is placed at the point between the
//   anchors given by the pivot, plus anchoredPosition.
// The object's Transform adds to this: its local position (x, y) moves the element by that many
// units after the anchoring (so animations that move Transform offsets work on UI elements), and
// its local scale (x, y) scales the element and its children about the pivot. Rotation and z are
// ignored by the UI. A UI object without a RectTransform fills its parent (anchors 0 to 1).
//
// Traps:
// - Rect() and ScreenRect() compute the layout up the hierarchy at the time of the call; a parent
//   changed later in the frame moves the child's rectangle too.
// - Only elements under a root Canvas are drawn and hit; ScreenRect() of an element without a
//   canvas lays it out against the whole screen at one pixel per unit.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace starlane {
class GameObject;
class Transform;
class World;
}  // namespace starlane

namespace starlane::ui {

class Canvas;

/// Where one element sits: its rectangle in its own units around its pivot, and the map from
/// those units to screen pixels (pixel = origin + scale * unit).
struct LayoutNode {
    Vec2 origin{0.0f};
    Vec2 scale{1.0f};
    Rect local;
    /// The element's rectangle in screen pixels.
    Rect PixelRect() const { return Rect::FromCorners(origin + scale * local.Min(), origin + scale * local.Max()); }
};

class RectTransform final : public Component {
public:
    RectTransform() = default;

    /// A new active object under `parent` (or at the root) with a RectTransform; anchors,
    /// pivot and size as given (defaults: centred, 100 x 100 units).
    static RectTransform& Create(World& world, std::string name, RectTransform* parent = nullptr);
    /// A new element pinned at one point of `parent` (both anchors at `anchor`), its pivot
    /// `position` units from there, `size` units across.
    static RectTransform& Create(World& world, std::string name, RectTransform& parent, Vec2 anchor, Vec2 position,
                                 Vec2 size);

    // The layout values (canvas units; anchors and pivot as fractions, usually in [0, 1]).
    Vec2 GetAnchorMin() const { return anchorMin; }
    Vec2 GetAnchorMax() const { return anchorMax; }
    Vec2 GetPivot() const { return pivot; }
    Vec2 GetAnchoredPosition() const { return anchoredPosition; }
    Vec2 GetSizeDelta() const { return sizeDelta; }
    void SetAnchorMin(Vec2 value) { anchorMin = value; }
    void SetAnchorMax(Vec2 value) { anchorMax = value; }
    /// Both anchors at once (min, max); one point when they are equal.
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    void SetPivot(Vec2 value) { pivot = value; }
    void SetAnchoredPosition(Vec2 value) { anchoredPosition = value; }
    void SetSizeDelta(Vec2 value) { sizeDelta = value; }
    /// Sets sizeDelta so that the element's size becomes `size` with the current anchors.
    void SetSize(Vec2 size);
    /// Stretches the element over its whole parent (anchors 0 and 1, no size delta, no offset).
    void FillParent();

    // Computed placement.
    /// The element's rectangle in its own units, relative to its pivot (x = -pivot.x * width).
    Rect GetRect() const { return ComputeNode().local; }
    /// The element's size in units.
    Vec2 Size() const { return ComputeNode().local.Size(); }
    /// The element's rectangle in screen pixels.
    Rect ScreenRect() const { return ComputeNode().PixelRect(); }
    /// The full layout of this element, computed from the root canvas down.
    LayoutNode ComputeNode() const;
    /// Pixels per unit of this element's own space (canvas scale times the Transform scales).
    Vec2 PixelsPerUnit() const { return ComputeNode().scale; }

    /// The layout of `object` inside a parent laid out as `parent` (the step of ComputeNode and
    /// of the UI's per-frame walk).
    static LayoutNode ChildNode(const LayoutNode& parent, const GameObject& object);
    /// The layout of a root canvas: the whole screen, `scaleFactor` pixels per unit.
    static LayoutNode RootNode(Vec2 screenPixels, float scaleFactor);

private:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};
};

}  // namespace starlane::ui
