// A spinning decoration of the scene, turned at every physics step (Δt the step):
// - fixOneAxis clear: about its own axes by directionVector · speed · Δt degrees;
// - fixOneAxis set: a steady spin of `speed` degrees per second about the vertical axis, its
//   local rotation set to (0, yaw + speed · Δt, 0) with yaw its world y angle, the other two
//   angles held at zero. optionTwo set or clear gives this same spin.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace starlane {

class Rotate : public Component {
public:
    /// Degrees per second per unit of speed, about the object's own x, y, z.
    Vec3 directionVector{0.0f};
    int speed = 1;
    bool fixOneAxis = false;
    bool optionTwo = false;

    void FixedUpdate() override;
};

}  // namespace starlane
