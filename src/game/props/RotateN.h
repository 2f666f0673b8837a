// A spinning screen element, at every physics step (Δt the step):
// - fixOneAxis clear: turned about its own axes by directionVector · speed · Δt degrees;
// - fixOneAxis set: its local rotation set to directionVector · speed · Δt (an absolute setting
//   that does not accumulate: a fixed tilt).
// The screen rectangle is found at start. The UI draws elements unrotated, so the turn shows
// only on what reads the Transform's rotation (children placed in 3D, an animator's keys).
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

namespace ui {
class RectTransform;
}

class RotateN : public Component {
public:
    /// Degrees per second per unit of speed, about the element's own x, y, z.
    Vec3 directionVector{0.0f};
    int speed = 1;
    bool fixOneAxis = false;
    bool optionTwo = false;
    /// The element's screen rectangle, found at start.
    Ref<ui::RectTransform> rectTransform;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace starlane
