/*
 * Computes one step per physics tick and adds it or sets it outright: direction 90, speed 2 and a
 * 0.02 s tick give 3.6 degrees.
 */
#include "game/props/RotateN.h"

#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace starlane {

void RotateN::Start() { rectTransform = GetComponent<ui::RectTransform>(); }

void RotateN::FixedUpdate() {
    const Vec3 step = directionVector * static_cast<float>(speed) * GetWorld().GetTime().FixedDeltaTime();
    if (fixOneAxis) {
        GetTransform().SetLocalEulerAngles(step);
    } else {
        GetTransform().Rotate(step);
    }
}

}  // namespace starlane
