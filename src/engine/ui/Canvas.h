// The root of a UI: everything under a root Canvas is laid out against the screen, drawn and hit
// by the pointer router.
//
// The canvas covers the whole screen; its size in units is the screen's pixel size divided by the
// scale factor, which a CanvasScaler on the same object sets (without one, one unit is one
// pixel). Canvases are drawn in ascending sortOrder (equal orders in the order they were enabled)
// and the pointer tries them in the opposite order, so the highest sortOrder is on top. A Canvas
// under another canvas is not a root: its subtree is drawn as part of the outer canvas, in
// hierarchy order, and its sortOrder is not used.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace starlane::ui {

class Canvas final : public Component {
public:
    Canvas() = default;

    void OnEnable() override;
    void OnDisable() override;

    /// Drawing order among root canvases; higher is drawn later, on top.
    int GetSortOrder() const { return sortOrder; }
    void SetSortOrder(int order) { sortOrder = order; }
    /// Pixels per canvas unit (from a CanvasScaler on this object, else 1).
    float ScaleFactor() const;
    /// Size of the canvas in units.
    Vec2 Size() const;
    /// Whether no Canvas sits above this one in the hierarchy.
    bool IsRootCanvas() const;

private:
    int sortOrder = 0;
};

}  // namespace starlane::ui
