// Closed-form sweeps of a sphere against simple shapes, as rays against the shapes grown by the
// sphere's radius: a sphere grows into a larger sphere, a segment into a capsule, a box into a
// box with rounded edges and corners. Distances are along a unit direction, from 0 to maxDistance.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace starlane::SphereSweep {

/// First distance at which a ray from `origin` along unit `direction` meets the sphere (centre,
/// radius), within [0, maxDistance]; nothing when it does not.
std::optional<float> RayToSphere(const Vec3& origin, const Vec3& direction, const Vec3& centre, float radius,
                                 float maxDistance);
/// The same for the capsule around segment a-b.
std::optional<float> RayToCapsule(const Vec3& origin, const Vec3& direction, const Vec3& a, const Vec3& b, float radius,
                                  float maxDistance);
/// The same for the axis-aligned box of half extents `half` around the origin, grown by `radius`
/// with rounded edges and corners (the ray in the box's own frame).
std::optional<float> RayToRoundedBox(const Vec3& origin, const Vec3& direction, const Vec3& half, float radius,
                                     float maxDistance);

}  // namespace starlane::SphereSweep
