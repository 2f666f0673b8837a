// A box or a sphere as it stands in the world now, with what casts need computed once per pose:
// the centre, the half extents or the radius, the rotation and its inverse, and a bounding box.
//
// BoxCollider and SphereCollider answer ClosestPoint and SweepSphere through it, and the physics
// world keeps one per collider between moves, so a cached shape gives exactly the same numbers
// as the collider asked afresh.
#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace starlane {

class Collider;

struct WorldShape {
    enum class Kind { Box, Sphere };

    /// A box of half extents `half` (units, >= 0) around `centre`, turned by `rotation`.
    static WorldShape Box(const Vec3& centre, const Vec3& half, const Quat& rotation);
    /// A sphere of `radius` (units, >= 0) around `centre`.
    static WorldShape Sphere(const Vec3& centre, float radius);

    /// The point of the shape nearest to `position`; `position` itself when it lies inside.
    Vec3 ClosestPoint(const Vec3& position) const;
    /// The same with `local` = Local(position) already known (a box's; a sphere ignores it).
    Vec3 ClosestPoint(const Vec3& position, const Vec3& local) const;
    /// `position` in a box's own frame: its centre at zero, its axes along x, y and z.
    Vec3 Local(const Vec3& position) const { return toLocal * (position - centre); }
    /// Sweeps a sphere of `castRadius` from `origin` along the unit `direction` up to
    /// maxDistance; true with `hit` filled (its collider set to `collider`) when it meets the
    /// shape after leaving its start. A start sphere that already touches the shape is a miss.
    bool Sweep(const Vec3& origin, const Vec3& direction, float castRadius, float maxDistance, Collider* collider,
               RaycastHit& hit) const;
    /// Sweep's distance alone (units, > 0), nothing for a miss; `localOrigin` = Local(origin)
    /// for a box (a sphere ignores it).
    std::optional<float> SweepDistance(const Vec3& origin, const Vec3& localOrigin, const Vec3& direction,
                                       float castRadius, float maxDistance) const;
    /// Sweep's hit for the distance SweepDistance gave.
    void Finish(const Vec3& origin, const Vec3& direction, float distance, Collider* collider, RaycastHit& hit) const;

    Kind kind = Kind::Sphere;
    Vec3 centre{0.0f};
    Vec3 half{0.0f};            // Box
    float radius = 0.0f;        // Sphere
    Quat rotation{1, 0, 0, 0};  // Box
    Quat toLocal{1, 0, 0, 0};   // Box: the inverse of rotation
    /// A box around the shape with a margin for rounding: no point of the shape lies outside.
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};
};

}  // namespace starlane
