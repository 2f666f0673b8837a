// A pulsing control: every frame the scale of `targetObject` steps toward growthBound, then back
// toward shrinkBound, and again. With `wait` set it pulses waitCounter times, rests at its grown
// size for waitSeconds, then shrinks and starts over.
//
// The scale step: currentRatio moves toward the bound by at most approachSpeed per frame (never
// past it); the target's local scale becomes scaleVector x currentRatio.
//
// Traps:
// - scaleVector is taken when the pulse is enabled: (1, 1, 1), or the own object's local scale
//   with otherScale set. currentRatio is kept across enablings, so a re-enabled pulse goes on from
//   the ratio it had.
// - Disabling the component leaves the target at whatever scale it reached.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class BtnPulse : public Component {
public:
    /// Largest change of currentRatio per frame.
    float approachSpeed = 0.02f;
    /// The ratios the pulse swings between.
    float growthBound = 2.0f;
    float shrinkBound = 0.5f;
    /// The ratio applied now.
    float currentRatio = 1.0f;
    /// How near a bound counts as reached.
    float epsilon = 0.01f;
    /// Pulse waitCounter times, then rest waitSeconds at the grown size.
    bool wait = false;
    int counter = 0;
    int waitCounter = 3;
    float waitSeconds = 2.0f;
    float timer = 0.0f;
    /// The object that is scaled.
    Ref<GameObject> targetObject;
    bool grow = true;
    bool shrink = false;
    /// Take scaleVector from the own object's scale instead of (1, 1, 1).
    bool otherScale = false;
    Vec3 scaleVector{1.0f};

    void OnEnable() override;
    void Update() override;

private:
    void StepToward(float bound);
};

}  // namespace starlane
