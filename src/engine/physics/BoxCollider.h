// A box collider: an oriented box around the centre, aligned with the object's axes.
#pragma once

#include "engine/physics/Collider.h"

namespace starlane {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& boxSize, const Vec3& boxCenter = Vec3(0.0f));
    BoxCollider(const BoxCollider& other) = default;

    /// Full edge lengths in local units (each >= 0), scaled with the object.
    const Vec3& Size() const { return size; }
    void SetSize(const Vec3& value);

    Vec3 ClosestPoint(const Vec3& position) const override;
    SweepResult SweepSphere(const Vec3& origin, const Vec3& direction, float radius, float maxDistance,
                            RaycastHit& hit) const override;

private:
    std::unique_ptr<ColliderShape> MakeShape(const Vec3& scale) const override;

    Vec3 size{1.0f};
};

}  // namespace starlane
