/*
 * Builds boxes and spheres posed in the world and answers nearest-point and swept-sphere queries
 * against them. The factories work out the inverse rotation and the padded bounds once, and the
 * const queries read the stored pose, so a new pose calls for a new shape. Box queries work in the
 * box's own frame, where its faces are axis-aligned; sphere queries stay in world space. Sweep
 * runs in two stages, SweepDistance for the distance and then Finish for point and normal, so a
 * caller comparing shapes can finish just the nearest.
 */
#include "engine/physics/WorldShape.h"

#include <cmath>

#include "engine/physics/SphereSweep.h"

namespace starlane {

namespace {

// Slack on the bounds: far more than the rounding of a shape's own numbers at this size.
Vec3 BoundsMargin(const Vec3& centre, const Vec3& extent) {
    const Vec3 size = glm::abs(centre) + extent;
    // Float spacing grows with distance from the origin, so the margin does too: at x = 1000 with
    // extent 1 it is 0.001 + 0.1001, about 0.101.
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
    // Absolute values stop opposite-signed axes from cancelling: half extents of 1 turned 45
    // degrees about y reach about 1.414 along x and z.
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
    return ClosestPoint(position, kind == Kind::Box ? Local(position) : position);
}

Vec3 WorldShape::ClosestPoint(const Vec3& position, const Vec3& local) const {
    if (kind == Kind::Box) {
        const Vec3 clamped = glm::clamp(local, -half, half);
        // Clamping leaves an inside point bit for bit unchanged, so the exact comparison holds,
        // and returning `position` avoids rounding from a trip through the box's frame.
        if (clamped == local) return position;
        return centre + rotation * clamped;
    }
    const Vec3 offset = position - centre;
    const float distance = glm::length(offset);
    // With radius >= 0 this also catches a position at the centre, so the division below never
    // sees zero.
    if (distance <= radius) return position;
    return centre + offset * (radius / distance);
}

bool WorldShape::Sweep(const Vec3& origin, const Vec3& direction, float castRadius, float maxDistance,
                       Collider* collider, RaycastHit& hit) const {
    std::optional<float> distance =
        SweepDistance(origin, kind == Kind::Box ? Local(origin) : origin, direction, castRadius, maxDistance);
    if (!distance) return false;
    Finish(origin, direction, *distance, collider, hit);
    return true;
}

std::optional<float> WorldShape::SweepDistance(const Vec3& origin, const Vec3& localOrigin, const Vec3& direction,
                                               float castRadius, float maxDistance) const {
    // The moving sphere becomes a ray against the shape grown by castRadius. The direction is
    // rotated but not shifted, and a rotation keeps lengths, so the local distance is also the
    // world distance.
    std::optional<float> distance =
        kind == Kind::Box
            ? SphereSweep::RayToRoundedBox(localOrigin, toLocal * direction, half, castRadius, maxDistance)
            : SphereSweep::RayToSphere(origin, direction, centre, radius + castRadius, maxDistance);
    if (!distance || *distance <= 0.0f) return std::nullopt;
    return distance;
}

void WorldShape::Finish(const Vec3& origin, const Vec3& direction, float distance, Collider* collider,
                        RaycastHit& hit) const {
    const Vec3 reached = origin + direction * distance;
    hit.collider = collider;
    hit.distance = distance;
    if (kind == Kind::Box) {
        hit.point = ClosestPoint(reached);
        hit.normal = Math::Normalized(reached - hit.point);
        // A usable normal has squared length 1. Below 0.5 no direction came out, as when
        // castRadius is 0 and ClosestPoint returns `reached` itself; the normal then faces back
        // along the sweep.
        if (glm::dot(hit.normal, hit.normal) < 0.5f) hit.normal = -direction;
        return;
    }
    hit.normal = Math::Normalized(reached - centre);
    if (glm::dot(hit.normal, hit.normal) < 0.5f) hit.normal = -direction;
    // Measured from the centre after the fallback above, so the point lies on the sphere's
    // surface, not at the swept centre castRadius further out.
    hit.point = centre + hit.normal * radius;
}

}  // namespace starlane
