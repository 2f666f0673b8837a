/*
 * Rotations do not commute, so the order of the calls shapes the motion. A 0.1 s frame turns -6,
 * -3 and -1.2 degrees.
 */
#include "game/ui/RotateFlareHolder.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace starlane {

void RotateFlareHolder::Update() {
    const float dt = GetWorld().GetTime().DeltaTime();
    Transform& transform = GetTransform();
    transform.Rotate(Vec3(0.0f, -60.0f * dt, 0.0f));
    transform.Rotate(Vec3(-30.0f * dt, 0.0f, 0.0f));
    transform.Rotate(Vec3(0.0f, 0.0f, -12.0f * dt));
}

}  // namespace starlane
