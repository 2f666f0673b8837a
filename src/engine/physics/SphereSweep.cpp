/*
 * Solves each sweep with quadratics and slab clipping, keeping no state between calls. The box
 * test hands edge and corner entries to the capsule test, which in turn uses the sphere test for
 * its round ends. An empty result means a miss, and Earliest merges the candidates on that basis.
 * Directions must be unit length, since RayToSphere leaves out the quadratic's leading
 * coefficient.
 */
#include "engine/physics/SphereSweep.h"

#include <algorithm>
#include <cmath>

namespace starlane::SphereSweep {

namespace {
std::optional<float> Earliest(std::optional<float> a, std::optional<float> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}
}  // namespace

std::optional<float> RayToSphere(const Vec3& origin, const Vec3& direction, const Vec3& centre, float radius,
                                 float maxDistance) {
    const Vec3 m = origin - centre;
    const float b = glm::dot(m, direction);
    const float c = glm::dot(m, m) - radius * radius;
    // Outside the sphere (c > 0) and heading away (b > 0), both roots are negative; without this
    // exit the clamp below would report a hit at 0.
    if (c > 0.0f && b > 0.0f) return std::nullopt;
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return std::nullopt;
    // The nearer root, clamped so that a start inside the sphere hits at 0. From 5 units before
    // the centre with radius 1: b = -5, c = 24, discriminant 1, t = 4.
    const float t = std::max(0.0f, -b - std::sqrt(discriminant));
    if (t > maxDistance) return std::nullopt;
    return t;
}

std::optional<float> RayToCapsule(const Vec3& origin, const Vec3& direction, const Vec3& a, const Vec3& b, float radius,
                                  float maxDistance) {
    // The side of the cylinder: |(o + d t - a) x axis| = r with the foot inside the segment.
    const Vec3 axis = b - a;
    const float length = glm::length(axis);
    std::optional<float> side;
    // A segment this short has no usable axis to divide by, so the end spheres alone decide.
    if (length > 1e-6f) {
        const Vec3 u = axis / length;
        const Vec3 m = origin - a;
        // Removing the parts along the axis leaves a ray against a circle. The shortened direction
        // is no longer unit length, hence the division by qa.
        const Vec3 dPerp = direction - u * glm::dot(direction, u);
        const Vec3 mPerp = m - u * glm::dot(m, u);
        const float qa = glm::dot(dPerp, dPerp);
        const float qb = glm::dot(mPerp, dPerp);
        const float qc = glm::dot(mPerp, mPerp) - radius * radius;
        // A ray parallel to the axis has qa near zero and can enter only through an end sphere.
        if (qa > 1e-12f) {
            const float discriminant = qb * qb - qa * qc;
            if (discriminant >= 0.0f) {
                const float t = (-qb - std::sqrt(discriminant)) / qa;
                const float along = glm::dot(m + direction * t, u);
                if (t >= 0.0f && t <= maxDistance && along >= 0.0f && along <= length) side = t;
            }
        }
    }
    return Earliest(side, Earliest(RayToSphere(origin, direction, a, radius, maxDistance),
                                   RayToSphere(origin, direction, b, radius, maxDistance)));
}

std::optional<float> RayToRoundedBox(const Vec3& origin, const Vec3& direction, const Vec3& half, float radius,
                                     float maxDistance) {
    // Enter the box grown by the radius on every side (the slabs), then see where it was entered.
    float enter = 0.0f;
    float leave = maxDistance;
    for (int i = 0; i < 3; ++i) {
        const float grown = half[i] + radius;
        // Parallel to this slab, the ray is outside it all the way or never limited by it;
        // dividing would be meaningless.
        if (std::fabs(direction[i]) < 1e-12f) {
            if (std::fabs(origin[i]) > grown) return std::nullopt;
            continue;
        }
        float t1 = (-grown - origin[i]) / direction[i];
        float t2 = (grown - origin[i]) / direction[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) return std::nullopt;
    }
    const Vec3 p = origin + direction * enter;
    int outsideCount = 0;
    int insideAxis = 0;
    for (int i = 0; i < 3; ++i) {
        // Counts the axes on which the entry point lies beyond the ungrown box. With half (1, 1,
        // 1) and radius 0.5, entry (1.5, 0.2, 0) gives 1, a face, and (1.5, 1.2, 0) gives 2, an
        // edge along axis 2.
        if (std::fabs(p[i]) > half[i]) {
            ++outsideCount;
        } else {
            insideAxis = i;
        }
    }
    // On a face the grown box is flat: the entry is the hit.
    if (outsideCount <= 1) return enter;
    const Vec3 corner(p.x > 0.0f ? half.x : -half.x, p.y > 0.0f ? half.y : -half.y, p.z > 0.0f ? half.z : -half.z);
    // The ends differ only on the given axis: for that second entry the capsule runs from (1, 1,
    // -1) to (1, 1, 1).
    auto edgeAlong = [&](int axis) {
        Vec3 a = corner;
        Vec3 b = corner;
        a[axis] = -half[axis];
        b[axis] = half[axis];
        return RayToCapsule(origin, direction, a, b, radius, maxDistance);
    };
    // Near an edge the surface is that edge's capsule; near a corner, one of its three edges'.
    if (outsideCount == 2) return edgeAlong(insideAxis);
    return Earliest(edgeAlong(0), Earliest(edgeAlong(1), edgeAlong(2)));
}

}  // namespace starlane::SphereSweep
