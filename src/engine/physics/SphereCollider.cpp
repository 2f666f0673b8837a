/*
 * Gives a sphere its size and place in the world from a local radius, a centre and the object's
 * scale. ClosestPoint and SweepSphere both go through ShapeInWorld, while MakeShape builds the
 * Bullet sphere from the same ScaledRadius rule. Radius changes go through SetRadius, which calls
 * ShapeChanged after storing the new value.
 */
#include "engine/physics/SphereCollider.h"

#include <cassert>

#include "engine/physics/PhysicsObject.h"

namespace starlane {

SphereCollider::SphereCollider(float sphereRadius, const Vec3& sphereCenter) : radius(sphereRadius) {
    assert(radius >= 0.0f && "a radius is a length: give a value >= 0");
    SetCenter(sphereCenter);
}

void SphereCollider::SetRadius(float value) {
    assert(value >= 0.0f && "a radius is a length: give a value >= 0");
    if (radius == value) return;
    radius = value;
    ShapeChanged();
}

float SphereCollider::ScaledRadius(const Vec3& scale) const {
    // The maximum is taken over signed components, so MakeShape passes absolute ones: scale (-3,
    // 1, 2) becomes (3, 1, 2), and radius 0.5 gives 1.5.
    return glm::abs(radius) * glm::max(scale.x, glm::max(scale.y, scale.z));
}

std::optional<WorldShape> SphereCollider::ShapeInWorld() const {
    return WorldShape::Sphere(WorldCenter(), ScaledRadius(AbsoluteScale()));
}

Vec3 SphereCollider::ClosestPoint(const Vec3& position) const { return ShapeInWorld()->ClosestPoint(position); }

std::unique_ptr<ColliderShape> SphereCollider::MakeShape(const Vec3& scale) const {
    auto made = std::make_unique<ColliderShape>();
    made->shape = std::make_unique<btSphereShape>(ScaledRadius(glm::abs(scale)));
    return made;
}

Collider::SweepResult SphereCollider::SweepSphere(const Vec3& origin, const Vec3& direction, float sweepRadius,
                                                  float maxDistance, RaycastHit& hit) const {
    const bool met =
        ShapeInWorld()->Sweep(origin, direction, sweepRadius, maxDistance, const_cast<SphereCollider*>(this), hit);
    return met ? SweepResult::Hit : SweepResult::Miss;
}

}  // namespace starlane
