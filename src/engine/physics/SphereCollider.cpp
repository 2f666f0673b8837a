#include "engine/physics/SphereCollider.h"

#include "engine/physics/SphereSweep.h"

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
    return glm::abs(radius) * glm::max(scale.x, glm::max(scale.y, scale.z));
}

Vec3 SphereCollider::ClosestPoint(const Vec3& position) const {
    const Vec3 middle = WorldCenter();
    const float r = ScaledRadius(AbsoluteScale());
    const Vec3 offset = position - middle;
    const float distance = glm::length(offset);
    if (distance <= r) return position;
    return middle + offset * (r / distance);
}

std::unique_ptr<ColliderShape> SphereCollider::MakeShape(const Vec3& scale) const {
    auto made = std::make_unique<ColliderShape>();
    made->shape = std::make_unique<btSphereShape>(ScaledRadius(glm::abs(scale)));
    return made;
}

Collider::SweepResult SphereCollider::SweepSphere(const Vec3& origin, const Vec3& direction, float sweepRadius,
                                                  float maxDistance, RaycastHit& hit) const {
    const Vec3 middle = WorldCenter();
    const float own = ScaledRadius(AbsoluteScale());
    std::optional<float> distance = SphereSweep::RayToSphere(origin, direction, middle, own + sweepRadius, maxDistance);
    if (!distance || *distance <= 0.0f) return SweepResult::Miss;
    const Vec3 centre = origin + direction * *distance;
    hit.collider = const_cast<SphereCollider*>(this);
    hit.distance = *distance;
    hit.normal = Math::Normalized(centre - middle);
    if (glm::dot(hit.normal, hit.normal) < 0.5f) hit.normal = -direction;
    hit.point = middle + hit.normal * own;
    return SweepResult::Hit;
}

}  // namespace starlane
