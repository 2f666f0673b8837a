// Meshes made in code: primitives that can be combined into any low-poly object.
//
// Use: MeshBuilder b; b.SetColour(red).AddBox({0,0,0}, {1,1,1}); MeshData mesh = b.Build();
// Shapes added after SetTransform are moved by it (a mirroring transform keeps faces outward).
// Low-poly parts are flat shaded (one normal per face); spheres, cylinders' sides and tori are
// smooth. The ready-made primitives are centred on the origin and have the size given.
//
// Trap: the builder grows until Build(); build once and keep the MeshData or the uploaded handle,
// do not rebuild meshes every frame.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

namespace starlane {

class MeshBuilder {
public:
    /// Colour of the faces added next (default white).
    MeshBuilder& SetColour(const glm::vec4& colour);
    /// How much the faces added next glow: 0 lit only, 1 fully self-lit (default 0).
    MeshBuilder& SetGlow(float glow);
    /// Transform applied to the shapes added next (default identity).
    MeshBuilder& SetTransform(const glm::mat4& transform);

    /// One flat triangle; its front is the side cross(b - a, c - a) points to.
    MeshBuilder& AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    /// One flat triangle turned so that its front faces along `outward`.
    MeshBuilder& AddTriangleFacing(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                   const glm::vec3& outward);
    /// Axis-aligned box (before the transform) of full size `size`.
    MeshBuilder& AddBox(const glm::vec3& centre, const glm::vec3& size);
    /// Smooth UV sphere; segments >= 3 around, rings >= 2 from pole to pole.
    MeshBuilder& AddSphere(const glm::vec3& centre, float radius, int segments = 16, int rings = 10);
    /// Capped cylinder standing on `baseCentre` along +y; segments >= 3.
    MeshBuilder& AddCylinder(const glm::vec3& baseCentre, float radius, float height, int segments = 16);
    /// Faceted cone standing on `baseCentre`, apex `height` above along +y; segments >= 3.
    MeshBuilder& AddCone(const glm::vec3& baseCentre, float radius, float height, int segments = 16);
    /// Smooth torus around the z axis (a ring seen face-on from +z). `arcDegrees` < 360 leaves an
    /// open arc starting at +x and turning toward +y; the open ends are not capped.
    MeshBuilder& AddTorus(const glm::vec3& centre, float majorRadius, float minorRadius, int majorSegments = 24,
                          int minorSegments = 8, float arcDegrees = 360.0f);
    /// Flat-shaded skin through closed cross-sections, each with the same number (>= 3) of points;
    /// a section may collapse to one point repeated (a nose). Caps close the first and last
    /// sections when asked. Sections must run along a line and be convex around it.
    MeshBuilder& AddLoft(const std::vector<std::vector<glm::vec3>>& sections, bool capFirst, bool capLast);
    /// A convex polygon in the xz plane (points as (x, z), >= 3) extruded from y = bottom to y = top.
    MeshBuilder& AddPrism(const std::vector<glm::vec2>& polygonXz, float bottom, float top);
    /// Copies another mesh in, moved by the current transform (its own colours are kept).
    MeshBuilder& Append(const MeshData& mesh);

    /// Whether nothing was added yet.
    bool Empty() const { return data.indices.empty(); }
    /// The mesh so far.
    MeshData Build() const { return data; }

    // Ready-made primitives, centred on the origin (cylinders and cones stand along y).
    static MeshData Box(const glm::vec3& size, const glm::vec4& colour = glm::vec4(1.0f));
    static MeshData Sphere(float radius, const glm::vec4& colour = glm::vec4(1.0f));
    static MeshData Cylinder(float radius, float height, const glm::vec4& colour = glm::vec4(1.0f));
    static MeshData Cone(float radius, float height, const glm::vec4& colour = glm::vec4(1.0f));
    static MeshData Torus(float majorRadius, float minorRadius, const glm::vec4& colour = glm::vec4(1.0f));

private:
    void PushTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    Vertex MakeVertex(const glm::vec3& position, const glm::vec3& normal) const;

    MeshData data;
    glm::vec4 colour{1.0f};
    float glow = 0.0f;
    glm::mat4 transform{1.0f};
    glm::mat3 normalTransform{1.0f};
    bool mirrored = false;
};

}  // namespace starlane
