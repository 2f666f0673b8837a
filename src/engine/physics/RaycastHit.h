// One hit of a ray or sphere cast (PhysicsWorld::Raycast, SphereCast and their All forms).
//
// The collider pointer is valid until the end of the frame at least (objects are removed then);
// keep a Ref<Collider> to hold on to it longer.
#pragma once

#include "engine/core/Math.h"

namespace starlane {

class Collider;

struct RaycastHit {
    /// The collider that was hit.
    Collider* collider = nullptr;
    /// Where the ray, or the swept sphere's surface, touched the collider (world space).
    Vec3 point{0.0f};
    /// Unit surface normal of the collider at the hit, facing the cast.
    Vec3 normal{0.0f};
    /// How far the ray or the sphere's centre travelled before the hit (units).
    float distance = 0.0f;
};

}  // namespace starlane
