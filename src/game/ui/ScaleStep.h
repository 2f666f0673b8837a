// The scale step of the pulsing and fanning buttons (BtnPulse, Configbtn): the ratio moves toward
// a bound by at most a step, never past it, and the target's local scale becomes the scale vector
// times the new ratio.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Transform.h"

namespace starlane {

/// The new ratio after one step from `ratio` toward `bound` by at most `speed`; `target` (may be
/// null) gets `scaleVector` x that ratio as its local scale.
inline float ScaleStep(float ratio, float bound, float speed, Transform* target, const Vec3& scaleVector) {
    const float next = Math::MoveTowards(ratio, bound, speed);
    if (target) target->SetLocalScale(scaleVector * next);
    return next;
}

}  // namespace starlane
