/*
 * Holds a shared triangle list and serves it in two ways: as a Bullet tree shape for contacts and
 * casts, and as a plain search for the nearest surface point. SetMesh checks the indices once, and
 * the other methods rely on that and read vertices unchecked. A missing or empty mesh yields no
 * shape.
 */
#include "engine/physics/MeshCollider.h"

#include <limits>
#include <string>

#include "engine/physics/PhysicsObject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace starlane {

namespace {

// The point of triangle abc nearest to p (by the regions of the triangle's Voronoi diagram).
Vec3 ClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    // The dot products of both edges with the vectors from each corner to p tell which corner,
    // edge or face region p lies over; the tests go from corners to edges to the face.
    const Vec3 ab = b - a;
    const Vec3 ac = c - a;
    const Vec3 ap = p - a;
    const float d1 = glm::dot(ab, ap);
    const float d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const Vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp);
    const float d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    // With a at the origin, b = (4,0,0), c = (0,4,0) and p = (2,-1,0), d1 is 8, d3 is -8 and vc is
    // -64, so the answer lies on ab at 8 / 16: (2,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp);
    const float d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // The three values are the corners' weights up to a common factor; dividing by their sum makes
    // them add up to 1.
    const float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

}  // namespace

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> value) {
    if (value) {
        std::string problem;
        if (value->indices.size() % 3 != 0) {
            problem = "its index count " + std::to_string(value->indices.size()) + " is not a multiple of 3";
        }
        for (std::uint32_t index : value->indices) {
            // The first problem found is the one reported; later bad indices do not replace it.
            if (problem.empty() && index >= value->vertices.size()) {
                problem = "index " + std::to_string(index) + " is beyond its " +
                          std::to_string(value->vertices.size()) + " vertices";
            }
        }
        if (!problem.empty()) {
            GetWorld().GetLog().Error("mesh collider on \"" + Name() + "\": " + problem + "; the mesh is left empty");
            value.reset();
        }
    }
    mesh = std::move(value);
    ShapeChanged();
}

Vec3 MeshCollider::ClosestPoint(const Vec3& position) const {
    if (!mesh || mesh->indices.empty()) return GetTransform().Position();
    const Mat4& toWorld = GetTransform().LocalToWorldMatrix();
    // Corners are brought into world space, so distances stay right under an uneven scale.
    auto world = [&](std::uint32_t index) { return Vec3(toWorld * Vec4(mesh->vertices[index], 1.0f)); };
    Vec3 best(0.0f);
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const Vec3 point = ClosestOnTriangle(position, world(mesh->indices[i]), world(mesh->indices[i + 1]),
                                             world(mesh->indices[i + 2]));
        const Vec3 offset = point - position;
        // Squared lengths are enough for comparing and save a root per triangle.
        const float distance = glm::dot(offset, offset);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = point;
        }
    }
    return best;
}

std::unique_ptr<ColliderShape> MeshCollider::MakeShape(const Vec3& scale) const {
    if (!mesh || mesh->indices.empty()) return nullptr;
    auto made = std::make_unique<ColliderShape>();
    // The scale is built into the vertices so that distances in the collider's frame stay true.
    made->vertices.reserve(mesh->vertices.size() * 3);
    for (const Vec3& vertex : mesh->vertices) {
        const Vec3 scaled = vertex * scale;
        made->vertices.insert(made->vertices.end(), {scaled.x, scaled.y, scaled.z});
    }
    made->indices.assign(mesh->indices.begin(), mesh->indices.end());
    // Bullet keeps pointers into both arrays instead of copying them, so they must be complete
    // here and must not grow afterwards. The strides are three ints per triangle and three scalars
    // per vertex.
    made->triangles = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(made->indices.size() / 3), made->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(mesh->vertices.size()), made->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    // The constructor builds the tree at once from the arrays; the flag asks for compressed
    // bounds.
    made->shape = std::make_unique<btBvhTriangleMeshShape>(made->triangles.get(), true);
    return made;
}

}  // namespace starlane
