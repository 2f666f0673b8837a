// What a collision hook learns about a solid contact: the other side, the touching points and
// how fast the two met.
//
// Seen from the object whose hook runs ("this" side). Pointers and the contact points are valid
// during the hook call only; keep a Ref to the other collider or object for longer.
#pragma once

#include <span>

#include "engine/core/Math.h"

namespace starlane {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    /// Where the two shapes touch (world space, halfway between their surfaces).
    Vec3 point{0.0f};
    /// Unit normal pointing from the other collider toward this one: the way this side is pushed.
    Vec3 normal{0.0f};
    /// Distance between the surfaces (units); negative while they overlap.
    float separation = 0.0f;
};

struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's rigid body, or null when it is static.
    Rigidbody* rigidbody = nullptr;
    /// The other collider's object.
    GameObject* gameObject = nullptr;
    /// This side's collider (a body with several colliders gets one call per touching pair).
    Collider* thisCollider = nullptr;
    /// The other side's velocity minus this side's (units per second), as they were when the
    /// physics step began: the speed of the impact at enter. Static sides count as still.
    Vec3 relativeVelocity{0.0f};
    /// Mean of the contact normals (unit, toward this side); zero on exit.
    Vec3 normal{0.0f};
    /// The touching points of this step; empty on exit.
    std::span<const ContactPoint> contacts;
};

}  // namespace starlane
