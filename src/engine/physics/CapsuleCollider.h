// A capsule collider: a cylinder with half-sphere caps along one local axis.
//
// The height is the whole length, caps included; a height below twice the radius gives a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace starlane {

enum class Axis { X, Y, Z };

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float capsuleRadius, float capsuleHeight, Axis capsuleDirection = Axis::Y,
                    const Vec3& capsuleCenter = Vec3(0.0f));
    CapsuleCollider(const CapsuleCollider& other) = default;

    /// Radius in local units (>= 0), scaled by the larger of the two cross-axis scales.
    float Radius() const { return radius; }
    void SetRadius(float value);
    /// Length end to end in local units (>= 0), scaled by the axis scale.
    float Height() const { return height; }
    void SetHeight(float value);
    /// The local axis the capsule runs along.
    Axis Direction() const { return direction; }
    void SetDirection(Axis value);

    Vec3 ClosestPoint(const Vec3& position) const override;

private:
    std::unique_ptr<ColliderShape> MakeShape(const Vec3& scale) const override;
    // The scaled radius and the half length of the core segment for an absolute scale.
    float ScaledRadius(const Vec3& scale) const;
    float ScaledHalfSegment(const Vec3& scale) const;

    float radius = 0.5f;
    float height = 2.0f;
    Axis direction = Axis::Y;
};

}  // namespace starlane
