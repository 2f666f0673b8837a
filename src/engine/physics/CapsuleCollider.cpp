/*
 * Treats a capsule as a core segment with a radius around it, and derives both from the local
 * sizes and the object's scale. ClosestPoint and MakeShape share the two Scaled helpers, so
 * queries and Bullet's shape agree on the dimensions. The helpers expect a scale without signs,
 * which each caller provides.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cassert>

#include "engine/physics/PhysicsObject.h"
#include "engine/scene/Transform.h"

namespace starlane {

namespace {
// The enum's order X, Y, Z must stay 0, 1, 2, because the value indexes vector components.
int AxisIndex(Axis axis) { return static_cast<int>(axis); }

Vec3 AxisVector(Axis axis) {
    Vec3 v(0.0f);
    v[AxisIndex(axis)] = 1.0f;
    return v;
}
}  // namespace

CapsuleCollider::CapsuleCollider(float capsuleRadius, float capsuleHeight, Axis capsuleDirection,
                                 const Vec3& capsuleCenter)
    : radius(capsuleRadius), height(capsuleHeight), direction(capsuleDirection) {
    assert(radius >= 0.0f && height >= 0.0f && "capsule sizes are lengths: give values >= 0");
    SetCenter(capsuleCenter);
}

void CapsuleCollider::SetRadius(float value) {
    assert(value >= 0.0f && "a radius is a length: give a value >= 0");
    if (radius == value) return;
    radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    assert(value >= 0.0f && "a height is a length: give a value >= 0");
    if (height == value) return;
    height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis value) {
    if (direction == value) return;
    direction = value;
    ShapeChanged();
}

// The remainders pick the two other axes: for Y (1) they are 2 and 0. Radius 0.5 at scale (1, 3,
// 2) gives 0.5 * max(2, 1) = 1.
float CapsuleCollider::ScaledRadius(const Vec3& scale) const {
    const int along = AxisIndex(direction);
    const float across = glm::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
    return glm::abs(radius) * across;
}

// Half the scaled length minus one cap. Height 2 and radius 0.5 at scale (1, 3, 2) along Y give 6
// / 2 - 1 = 2. The clamp to 0 turns a capsule shorter than its caps into a sphere.
float CapsuleCollider::ScaledHalfSegment(const Vec3& scale) const {
    const float length = glm::abs(height) * scale[AxisIndex(direction)];
    return glm::max(0.0f, length * 0.5f - ScaledRadius(scale));
}

Vec3 CapsuleCollider::ClosestPoint(const Vec3& position) const {
    const Vec3 scale = AbsoluteScale();
    const float r = ScaledRadius(scale);
    const float halfSegment = ScaledHalfSegment(scale);
    const Vec3 middle = WorldCenter();
    const Vec3 axis = GetTransform().Rotation() * AxisVector(direction);
    // Projects the position on the axis and clamps it to the segment, so beyond the ends the
    // nearest core point is the centre of a cap.
    const float along = glm::clamp(glm::dot(position - middle, axis), -halfSegment, halfSegment);
    const Vec3 core = middle + axis * along;
    const Vec3 offset = position - core;
    const float distance = glm::length(offset);
    // Returning inside points first also keeps the division below from meeting a zero distance.
    if (distance <= r) return position;
    return core + offset * (r / distance);
}

std::unique_ptr<ColliderShape> CapsuleCollider::MakeShape(const Vec3& signedScale) const {
    auto made = std::make_unique<ColliderShape>();
    const Vec3 scale = glm::abs(signedScale);
    const float r = ScaledRadius(scale);
    // Bullet's capsule height leaves out the caps: a half segment of 2 with radius 1 gives 4 here
    // and 6 from end to end.
    const float cylinder = 2.0f * ScaledHalfSegment(scale);
    switch (direction) {
        case Axis::X:
            made->shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            break;
        case Axis::Y:
            made->shape = std::make_unique<btCapsuleShape>(r, cylinder);
            break;
        case Axis::Z:
            made->shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            break;
    }
    return made;
}

}  // namespace starlane
