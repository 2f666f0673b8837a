// A box collider: an oriented box around the centre, aligned with the object's axes.
//
// A static box can stand for one piece of a longer smooth surface (a wall built of slabs): with a
// surface face set, every contact with it pushes straight out through that face, as if the box
// went on beyond its ends. A ship pressed into one slab and sliding on to the next is then never
// pushed back by the next slab's end, which a plain box does when the overlap along the wall is
// smaller than the depth into it.
#pragma once

#include <optional>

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

    /// The outward normal of the face that stands for a surface (local frame: +x, -x, +y, -y, +z
    /// or -z), or nothing for an ordinary box. Takes effect on static boxes only.
    const std::optional<Vec3>& SurfaceFace() const { return surfaceFace; }
    /// Sets the surface face; the value must be one of the six local axes.
    void SetSurfaceFace(const std::optional<Vec3>& localNormal);

    Vec3 ClosestPoint(const Vec3& position) const override;
    SweepResult SweepSphere(const Vec3& origin, const Vec3& direction, float radius, float maxDistance,
                            RaycastHit& hit) const override;
    std::optional<WorldShape> ShapeInWorld() const override;

private:
    std::unique_ptr<ColliderShape> MakeShape(const Vec3& scale) const override;

    Vec3 size{1.0f};
    std::optional<Vec3> surfaceFace;
};

}  // namespace starlane
