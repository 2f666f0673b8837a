#include "engine/physics/WorldShape.h"

#include <cmath>

#include "engine/physics/SphereSweep.h"

namespace starlane {

namespace {

// Slack on the bounds: far more than the rounding of a shape's own numbers at this size.
Vec3 BoundsMargin(const Vec3& centre, const Vec3& extent) {
    const Vec3 size = glm::abs(centre) + extent;
    return Vec3(1e-3f) + size * 1e-4f;
}

}  // namespace

WorldShape WorldShape::Box(const Vec3& centre, const Vec3& half, const Quat& rotation) {
    WorldShape shape;
    shape.kind = Kind::Box;
    shape.centre = centre;
    shape.half = half;
    shape.rotation = rotation;
    shape.toLocal = glm::inverse(rotation);
    const glm::mat3 axes = glm::mat3_cast(rotation);
    Vec3 extent(0.0f);
    for (int column = 0; column < 3; ++column) extent += glm::abs(axes[column]) * half[column];
    // A rotation that is not quite of unit length stretches the box a little.
    extent *= glm::max(1.0f, glm::dot(rotation, rotation));
    const Vec3 reach = extent + BoundsMargin(centre, extent);
    shape.boundsMin = centre - reach;
    shape.boundsMax = centre + reach;
    return shape;
}

WorldShape WorldShape::Sphere(const Vec3& centre, float radius) {
    WorldShape shape;
    shape.kind = Kind::Sphere;
    shape.centre = centre;
    shape.radius = radius;
    const Vec3 reach = Vec3(radius) + BoundsMargin(centre, Vec3(radius));
    shape.boundsMin = centre - reach;
    shape.boundsMax = centre + reach;
    return shape;
}

Vec3 WorldShape::ClosestPoint(const Vec3& position) const {
    if (kind == Kind::Box) {
        const Vec3 local = toLocal * (position - centre);
        const Vec3 clamped = glm::clamp(local, -half, half);
        if (clamped == local) return position;
        return centre + rotation * clamped;
    }
    const Vec3 offset = position - centre;
    const float distance = glm::length(offset);
    if (distance <= radius) return position;
    return centre + offset * (radius / distance);
}

bool WorldShape::Sweep(const Vec3& origin, const Vec3& direction, float castRadius, float maxDistance,
                       Collider* collider, RaycastHit& hit) const {
    if (kind == Kind::Box) {
        std::optional<float> distance = SphereSweep::RayToRoundedBox(toLocal * (origin - centre), toLocal * direction,
                                                                     half, castRadius, maxDistance);
        if (!distance || *distance <= 0.0f) return false;
        const Vec3 reached = origin + direction * *distance;
        hit.collider = collider;
        hit.distance = *distance;
        hit.point = ClosestPoint(reached);
        hit.normal = Math::Normalized(reached - hit.point);
        if (glm::dot(hit.normal, hit.normal) < 0.5f) hit.normal = -direction;
        return true;
    }
    std::optional<float> distance =
        SphereSweep::RayToSphere(origin, direction, centre, radius + castRadius, maxDistance);
    if (!distance || *distance <= 0.0f) return false;
    const Vec3 reached = origin + direction * *distance;
    hit.collider = collider;
    hit.distance = *distance;
    hit.normal = Math::Normalized(reached - centre);
    if (glm::dot(hit.normal, hit.normal) < 0.5f) hit.normal = -direction;
    hit.point = centre + hit.normal * radius;
    return true;
}

}  // namespace starlane
