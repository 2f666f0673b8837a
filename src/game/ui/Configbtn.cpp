/*
 * Steps a button's scale once a frame through ScaleStep(), up while grow is set. The shrink branch
 * runs only once grow is clear, and ends by deactivating the object.
 */
#include "game/ui/Configbtn.h"

#include "engine/scene/GameObject.h"
#include "game/ui/ScaleStep.h"

namespace starlane {

void Configbtn::OnEnable() {
    scaleVector = Vec3(1.0f);
    GetTransform().SetLocalScale(Vec3(0.0f));
    grow = true;
    timer = 0.0f;
}

void Configbtn::Update() {
    if (grow) {
        currentRatio = ScaleStep(currentRatio, growthBound, approachSpeed, &GetTransform(), scaleVector);
        grow = currentRatio <= growthBound - epsilon;
    } else if (shrink) {
        currentRatio = ScaleStep(currentRatio, shrinkBound, approachSpeed, &GetTransform(), scaleVector);
        // From ratio 1 with the default step 0.2 and bound 0, the fifth frame gets here.
        if (currentRatio < shrinkBound + epsilon) {
            shrink = false;
            GetGameObject().SetActive(false);
        }
    }
}

}  // namespace starlane
