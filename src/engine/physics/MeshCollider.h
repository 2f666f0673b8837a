// A triangle mesh collider for static geometry (walls, floors, level pieces).
//
// Traps:
// - Only static: on an object with a rigid body (or under one) it is refused with a logged error
//   and takes no part in physics. Its object may still be moved by its transform.
// - A triangle mesh has no inside: queries and contacts see its surface only.
// - Bad data (an index out of range, a count not a multiple of 3) is logged and the mesh is
//   treated as empty.
// - The collision tree is rebuilt when the mesh or the object's scale changes; moving the object
//   is cheap.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace starlane {

/// Triangles in the object's local space: every three indices make one triangle.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
};

class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider& other) = default;

    /// The triangles, shared between copies of the collider (Instantiate shares, not copies).
    const std::shared_ptr<const TriangleMesh>& Mesh() const { return mesh; }
    /// Sets the triangles; data that does not make whole triangles is logged and dropped.
    void SetMesh(std::shared_ptr<const TriangleMesh> value);

    /// Cost grows with the number of triangles.
    Vec3 ClosestPoint(const Vec3& position) const override;

private:
    std::unique_ptr<ColliderShape> MakeShape(const Vec3& scale) const override;
    bool CanMove() const override { return false; }

    std::shared_ptr<const TriangleMesh> mesh;
};

}  // namespace starlane
