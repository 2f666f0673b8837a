#include "game/props/Rotate.h"

#include "engine/scene/World.h"

namespace starlane {

void Rotate::FixedUpdate() {
    const float dt = GetWorld().GetTime().FixedDeltaTime();
    Transform& transform = GetTransform();
    if (!fixOneAxis) {
        transform.Rotate(directionVector * static_cast<float>(speed) * dt);
        return;
    }
    // Both settings of optionTwo keep the object turning about the vertical alone.
    const float yaw = transform.EulerAngles().y;
    transform.SetLocalEulerAngles(Vec3(0.0f, yaw + static_cast<float>(speed) * dt, 0.0f));
}

}  // namespace starlane
