/*
 * Swings a target's scale between two bounds, one step per frame. The grow and shrink flags hold
 * the direction, and Update flips them when the ratio comes near a bound.
 */
#include "game/ui/BtnPulse.h"

#include "engine/scene/World.h"
#include "game/ui/ScaleStep.h"

namespace starlane {

void BtnPulse::OnEnable() {
    counter = 0;
    timer = 0.0f;
    scaleVector = otherScale ? GetTransform().LocalScale() : Vec3(1.0f);
}

void BtnPulse::StepToward(float bound) {
    currentRatio = ScaleStep(currentRatio, bound, approachSpeed, targetObject ? &targetObject->GetTransform() : nullptr,
                             scaleVector);
}

void BtnPulse::Update() {
    if (wait) {
        // Growths are counted at their peak, so the rest begins at the grown size with shrink
        // already set for afterwards.
        if (counter >= waitCounter) {
            timer += GetWorld().GetTime().DeltaTime();
            if (timer > waitSeconds) {
                counter = 0;
                timer = 0.0f;
            }
            return;
        }
        if (grow) {
            StepToward(growthBound);
            // The ratio never passes the bound, so the test needs the margin: with 2 and 0.01,
            // anything above 1.99 counts as grown.
            if (currentRatio > growthBound - epsilon) {
                grow = false;
                shrink = true;
                ++counter;
            }
            return;
        }
    } else if (grow) {
        StepToward(growthBound);
        if (currentRatio > growthBound - epsilon) {
            grow = false;
            shrink = true;
        }
        return;
    }
    if (shrink) {
        StepToward(shrinkBound);
        if (currentRatio < shrinkBound + epsilon) {
            grow = true;
            shrink = false;
        }
    } else {
        if (targetObject) targetObject->GetTransform().SetLocalScale(scaleVector * shrinkBound);
        grow = true;
        shrink = false;
    }
}

}  // namespace starlane
