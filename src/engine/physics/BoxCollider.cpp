/*
 * Describes a box in two forms: a WorldShape for closest points and closed-form sweeps, and a
 * Bullet shape for the simulation. Both are derived from the same size and scale, so a change to
 * the half extents in one must be made in the other. The setters skip equal values, which spares a
 * needless rebuild, and report real changes through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <cassert>

#include "engine/physics/PhysicsObject.h"
#include "engine/scene/Transform.h"

namespace starlane {

BoxCollider::BoxCollider(const Vec3& boxSize, const Vec3& boxCenter) : size(boxSize) {
    assert(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f && "box sizes are lengths: give values >= 0");
    SetCenter(boxCenter);
}

void BoxCollider::SetSize(const Vec3& value) {
    assert(value.x >= 0.0f && value.y >= 0.0f && value.z >= 0.0f && "box sizes are lengths: give values >= 0");
    if (size == value) return;
    size = value;
    ShapeChanged();
}

void BoxCollider::SetSurfaceFace(const std::optional<Vec3>& localNormal) {
    // Length 1 with exactly two zero components leaves only a single 1 or -1. Vec3(0.6, 0.8, 0)
    // fails, having one zero.
    assert((!localNormal || glm::dot(*localNormal, *localNormal) == 1.0f) &&
           (!localNormal || (localNormal->x == 0.0f) + (localNormal->y == 0.0f) + (localNormal->z == 0.0f) == 2) &&
           "a surface face is one of the box's six local axes, e.g. Vec3(-1, 0, 0)");
    if (surfaceFace == localNormal) return;
    surfaceFace = localNormal;
    ShapeChanged();
}

// A box always has a world shape, which is why the callers here dereference the result unchecked.
// Size (2, 4, 6) at scale (1, -2, 1) gives half extents (1, 4, 3).
std::optional<WorldShape> BoxCollider::ShapeInWorld() const {
    return WorldShape::Box(WorldCenter(), glm::abs(size) * AbsoluteScale() * 0.5f, GetTransform().Rotation());
}

Vec3 BoxCollider::ClosestPoint(const Vec3& position) const { return ShapeInWorld()->ClosestPoint(position); }

std::unique_ptr<ColliderShape> BoxCollider::MakeShape(const Vec3& scale) const {
    auto made = std::make_unique<ColliderShape>();
    const Vec3 half = glm::abs(size * scale) * 0.5f;
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    // Bullet keeps its margin inside the box; a thin box needs a thinner margin to keep its size.
    const float thinnest = glm::min(half.x, glm::min(half.y, half.z));
    box->setMargin(glm::min(box->getMargin(), thinnest * 0.5f));
    made->shape = std::move(box);
    if (surfaceFace) {
        made->surface = true;
        made->surfaceNormal = ToBullet(*surfaceFace);
        // The absolute normal picks the half extent along its axis, whichever way it points: (-1,
        // 0, 0) with half extents (2, 1, 5) gives 2.
        made->surfaceOffset = glm::dot(glm::abs(*surfaceFace), half);
    }
    return made;
}

Collider::SweepResult BoxCollider::SweepSphere(const Vec3& origin, const Vec3& direction, float radius,
                                               float maxDistance, RaycastHit& hit) const {
    const bool met = ShapeInWorld()->Sweep(origin, direction, radius, maxDistance, const_cast<BoxCollider*>(this), hit);
    return met ? SweepResult::Hit : SweepResult::Miss;
}

}  // namespace starlane
