// A sphere collider around the centre.
#pragma once

#include "engine/physics/Collider.h"

namespace starlane {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float sphereRadius, const Vec3& sphereCenter = Vec3(0.0f));
    SphereCollider(const SphereCollider& other) = default;

    /// Radius in local units (>= 0), scaled by the object's largest axis scale.
    float Radius() const { return radius; }
    void SetRadius(float value);

    Vec3 ClosestPoint(const Vec3& position) const override;
    SweepResult SweepSphere(const Vec3& origin, const Vec3& direction, float sweepRadius, float maxDistance,
                            RaycastHit& hit) const override;
    std::optional<WorldShape> ShapeInWorld() const override;

private:
    std::unique_ptr<ColliderShape> MakeShape(const Vec3& scale) const override;
    float ScaledRadius(const Vec3& scale) const;

    float radius = 0.5f;
};

}  // namespace starlane
