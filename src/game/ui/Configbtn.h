// One button of the settings fan-out (ConfigButton): when enabled it starts at scale 0 and grows
// by the scale step toward growthBound; told to shrink, it steps toward shrinkBound and, once
// there, deactivates its own object. Closing while it still grows shrinks it from where it is.
//
// Traps:
// - currentRatio is kept across enablings: a button shown again grows on from the ratio it had
//   (with the defaults it is at its full size in the first frame).
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace starlane {

class Configbtn final : public Component {
public:
    /// Largest change of currentRatio per frame.
    float approachSpeed = 0.2f;
    /// The ratios it grows to and shrinks to (the scene sets shrinkBound; 0 when not set).
    float growthBound = 1.0f;
    float shrinkBound = 0.0f;
    /// The ratio applied now.
    float currentRatio = 1.0f;
    /// How near a bound counts as reached.
    float epsilon = 0.01f;
    bool grow = true;
    bool shrink = false;
    Vec3 scaleVector{1.0f};
    float timer = 0.0f;

    void OnEnable() override;
    void Update() override;
};

}  // namespace starlane
