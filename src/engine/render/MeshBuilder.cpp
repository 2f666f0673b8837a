/*
 * Turns shapes into one growing vertex and index list. Flat shapes end in AddTriangle, which gives
 * each face three vertices of its own, while smooth ones go through AddGrid, which shares vertices
 * between neighbouring triangles. Both take their vertices from MakeVertex, which bakes in the
 * current transform, colour and glow, so a setter affects only shapes added after it. Front faces
 * are wound counter-clockwise seen from outside, and each path corrects the order itself when a
 * transform mirrors. Append brings in a finished mesh under the same transform.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>
#include <limits>

#include <glm/gtc/constants.hpp>

namespace starlane {

glm::vec3 MeshData::BoundsMin() const {
    // Without this an empty mesh would return the starting value of the search, the largest float,
    // as its corner.
    if (vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 result(std::numeric_limits<float>::max());
    for (const Vertex& v : vertices) result = glm::min(result, v.position);
    return result;
}

glm::vec3 MeshData::BoundsMax() const {
    if (vertices.empty()) return glm::vec3(0.0f);
    // lowest() is the most negative float; min() is the smallest positive one and would give a
    // wrong maximum for a mesh lying wholly below zero.
    glm::vec3 result(std::numeric_limits<float>::lowest());
    for (const Vertex& v : vertices) result = glm::max(result, v.position);
    return result;
}

namespace {

// Triangles smaller than this (twice the area, squared units) are dropped: they come from
// sections that collapse to a point and would only add slivers with no normal.
constexpr float DegenerateAreaSquared = 1e-12f;

// Builds a smooth surface from a (rows + 1) x (cols + 1) grid of samples. Each triangle is turned
// to agree with the sample normals, so callers need not think about winding.
void AddGrid(MeshData& data, int rows, int cols, const std::function<Vertex(int, int)>& sample) {
    const std::uint32_t base = static_cast<std::uint32_t>(data.vertices.size());
    for (int i = 0; i <= rows; ++i) {
        for (int j = 0; j <= cols; ++j) data.vertices.push_back(sample(i, j));
    }
    // Counts from base because the mesh may already hold other shapes. With 20 vertices present
    // and cols = 4, sample (1, 2) has index 20 + 1 * 5 + 2 = 27.
    const auto index = [&](int i, int j) { return base + static_cast<std::uint32_t>(i * (cols + 1) + j); };
    const auto push = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vertex& va = data.vertices[a];
        const Vertex& vb = data.vertices[b];
        const Vertex& vc = data.vertices[c];
        // Positions and normals are already transformed here, so the size test applies to the
        // final triangle and a mirroring transform needs no special case: it turns the cross
        // product against the normals and the swap below follows.
        const glm::vec3 n = glm::cross(vb.position - va.position, vc.position - va.position);
        if (glm::dot(n, n) < DegenerateAreaSquared) return;
        if (glm::dot(n, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
        data.indices.insert(data.indices.end(), {a, b, c});
    };
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            // Each grid cell is split along the diagonal from (i, j) to (i + 1, j + 1). Where a
            // row collapses to a point, one of the two triangles has no area and push drops it.
            push(index(i, j), index(i, j + 1), index(i + 1, j + 1));
            push(index(i, j), index(i + 1, j + 1), index(i + 1, j));
        }
    }
}

}  // namespace

MeshBuilder& MeshBuilder::SetColour(const glm::vec4& newColour) {
    colour = newColour;
    return *this;
}

MeshBuilder& MeshBuilder::SetGlow(float newGlow) {
    glow = std::clamp(newGlow, 0.0f, 1.0f);
    return *this;
}

MeshBuilder& MeshBuilder::SetTransform(const glm::mat4& newTransform) {
    transform = newTransform;
    const glm::mat3 linear(newTransform);
    // Normals need the inverse transpose to stay perpendicular under uneven scaling. Scaling x by
    // 2 takes the surface direction (1, -1, 0) to (2, -1, 0) and the normal (1, 1, 0) to (0.5, 1,
    // 0), whose dot product is still 0. The linear part must be invertible.
    normalTransform = glm::transpose(glm::inverse(linear));
    // A negative determinant means the transform swaps left and right handedness, which reverses
    // the winding of every triangle passed through it.
    mirrored = glm::determinant(linear) < 0.0f;
    return *this;
}

Vertex MeshBuilder::MakeVertex(const glm::vec3& position, const glm::vec3& normal) const {
    Vertex v;
    v.position = glm::vec3(transform * glm::vec4(position, 1.0f));
    const glm::vec3 n = normalTransform * normal;
    const float length = glm::length(n);
    // A zero normal cannot be normalised, so it becomes straight up instead of NaN.
    v.normal = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    v.colour = colour;
    v.glow = glow;
    return v;
}

// Adds three new vertices even where neighbours touch, because adjoining flat faces differ in
// normal and often in colour.
void MeshBuilder::PushTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    const std::uint32_t base = static_cast<std::uint32_t>(data.vertices.size());
    data.vertices.insert(data.vertices.end(), {a, b, c});
    data.indices.insert(data.indices.end(), {base, base + 1, base + 2});
}

MeshBuilder& MeshBuilder::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    // Measured before the transform, unlike in AddGrid. Leaving here also keeps normalize from
    // dividing by zero, and lets callers pass collapsed sections without checking them.
    if (glm::dot(n, n) < DegenerateAreaSquared) return *this;
    const glm::vec3 normal = glm::normalize(n);
    const Vertex va = MakeVertex(a, normal);
    const Vertex vb = MakeVertex(b, normal);
    const Vertex vc = MakeVertex(c, normal);
    // A mirroring transform turns the winding around; swap to keep the front outside.
    if (mirrored) {
        PushTriangle(va, vc, vb);
    } else {
        PushTriangle(va, vb, vc);
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddTriangleFacing(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                            const glm::vec3& outward) {
    // Both the triangle and outward are in the space before the transform; AddTriangle deals with
    // mirroring afterwards. Only the sign of the dot product counts, so outward need not be unit
    // length or an exact normal.
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) return AddTriangle(a, c, b);
    return AddTriangle(a, b, c);
}

MeshBuilder& MeshBuilder::AddBox(const glm::vec3& centre, const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    // For each face: its normal n and two axes u, v with cross(u, v) = n.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& face : faces) {
        const glm::vec3 c = centre + face[0] * h;
        const glm::vec3 u = face[1] * h;
        const glm::vec3 v = face[2] * h;
        // The corners run counter-clockwise around n: cross(p1 - p0, p2 - p0) is 4 * cross(u, v),
        // which points along n. The six faces together add 36 vertices.
        const glm::vec3 p0 = c - u - v, p1 = c + u - v, p2 = c + u + v, p3 = c - u + v;
        AddTriangle(p0, p1, p2);
        AddTriangle(p0, p2, p3);
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddSphere(const glm::vec3& centre, float radius, int segments, int rings) {
    assert(segments >= 3 && rings >= 2 && "A sphere needs segments >= 3 and rings >= 2");
    const MeshBuilder& self = *this;
    // Rows run from the +y pole to the -y pole, columns around y. The last column repeats the
    // first position, so the default 16 by 10 sphere has 11 * 17 = 187 vertices.
    AddGrid(data, rings, segments, [&](int i, int j) {
        const float theta = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        const float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
        const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        return self.MakeVertex(centre + n * radius, n);
    });
    return *this;
}

MeshBuilder& MeshBuilder::AddCylinder(const glm::vec3& baseCentre, float radius, float height, int segments) {
    assert(segments >= 3 && "A cylinder needs segments >= 3");
    const MeshBuilder& self = *this;
    // Only the side is a grid, one row high, with horizontal normals. The caps below get their own
    // flat vertices, which keeps the rim a sharp edge instead of a rounded blend.
    AddGrid(data, 1, segments, [&](int i, int j) {
        const float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
        const glm::vec3 n(std::cos(phi), 0.0f, std::sin(phi));
        return self.MakeVertex(baseCentre + n * radius + glm::vec3(0.0f, height * static_cast<float>(i), 0.0f), n);
    });
    const glm::vec3 top = baseCentre + glm::vec3(0.0f, height, 0.0f);
    for (int j = 0; j < segments; ++j) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(j + 1) / static_cast<float>(segments);
        const glm::vec3 r0(std::cos(a0) * radius, 0.0f, std::sin(a0) * radius);
        const glm::vec3 r1(std::cos(a1) * radius, 0.0f, std::sin(a1) * radius);
        AddTriangleFacing(top, top + r0, top + r1, {0.0f, 1.0f, 0.0f});
        AddTriangleFacing(baseCentre, baseCentre + r0, baseCentre + r1, {0.0f, -1.0f, 0.0f});
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddCone(const glm::vec3& baseCentre, float radius, float height, int segments) {
    assert(segments >= 3 && "A cone needs segments >= 3");
    const glm::vec3 apex = baseCentre + glm::vec3(0.0f, height, 0.0f);
    for (int j = 0; j < segments; ++j) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(j + 1) / static_cast<float>(segments);
        const glm::vec3 r0(std::cos(a0) * radius, 0.0f, std::sin(a0) * radius);
        const glm::vec3 r1(std::cos(a1) * radius, 0.0f, std::sin(a1) * radius);
        // r0 + r1 points horizontally through the middle of the facet. The facet leans inward
        // toward the apex, but its outward normal still has a positive part along that direction.
        AddTriangleFacing(baseCentre + r0, baseCentre + r1, apex, r0 + r1);
        AddTriangleFacing(baseCentre, baseCentre + r0, baseCentre + r1, {0.0f, -1.0f, 0.0f});
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddTorus(const glm::vec3& centre, float majorRadius, float minorRadius, int majorSegments,
                                   int minorSegments, float arcDegrees) {
    assert(majorSegments >= 3 && minorSegments >= 3 && "A torus needs at least 3 segments each way");
    // The lower limit of 1 degree keeps the arc from collapsing or running backward.
    const float arc = glm::radians(std::clamp(arcDegrees, 1.0f, 360.0f));
    const MeshBuilder& self = *this;
    AddGrid(data, majorSegments, minorSegments, [&](int i, int j) {
        const float u = arc * static_cast<float>(i) / static_cast<float>(majorSegments);
        const float v = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(minorSegments);
        const glm::vec3 radial(std::cos(u), std::sin(u), 0.0f);
        // radial and z are perpendicular unit vectors, so n has unit length and serves both as the
        // normal and as the offset from the tube's centre line.
        const glm::vec3 n = radial * std::cos(v) + glm::vec3(0.0f, 0.0f, std::sin(v));
        return self.MakeVertex(centre + radial * majorRadius + n * minorRadius, n);
    });
    return *this;
}

MeshBuilder& MeshBuilder::AddLoft(const std::vector<std::vector<glm::vec3>>& sections, bool capFirst, bool capLast) {
    assert(sections.size() >= 2 && "A loft needs at least two sections");
    const std::size_t count = sections.front().size();
    assert(count >= 3 && "Loft sections need at least 3 points");
    std::vector<glm::vec3> centres;
    for (const std::vector<glm::vec3>& section : sections) {
        assert(section.size() == count && "Every loft section needs the same number of points");
        glm::vec3 sum(0.0f);
        for (const glm::vec3& p : section) sum += p;
        // The plain average of the points stands for the axis of the loft at this section; the
        // side faces and the caps are both oriented by it.
        centres.push_back(sum / static_cast<float>(count));
    }
    for (std::size_t k = 0; k + 1 < sections.size(); ++k) {
        const glm::vec3 axisMid = (centres[k] + centres[k + 1]) * 0.5f;
        for (std::size_t j = 0; j < count; ++j) {
            const std::size_t n = (j + 1) % count;
            const glm::vec3& a = sections[k][j];
            const glm::vec3& b = sections[k][n];
            const glm::vec3& c = sections[k + 1][n];
            const glm::vec3& d = sections[k + 1][j];
            // Outward for a side panel is the direction from the axis to the panel's middle. This
            // is why sections must be convex around their centre: in a dent that direction could
            // point into the body.
            const glm::vec3 mid = (a + b + c + d) * 0.25f;
            // When section k + 1 is a single repeated point, c equals d; this triangle forms the
            // tip and the next one is dropped as degenerate.
            AddTriangleFacing(a, b, c, mid - axisMid);
            AddTriangleFacing(a, c, d, mid - axisMid);
        }
    }
    const auto cap = [&](std::size_t k, const glm::vec3& outward) {
        for (std::size_t j = 0; j < count; ++j) {
            AddTriangleFacing(centres[k], sections[k][j], sections[k][(j + 1) % count], outward);
        }
    };
    // Each cap faces away from its neighbouring section, so sections may be listed in either
    // direction along the axis.
    if (capFirst) cap(0, centres[0] - centres[1]);
    if (capLast) cap(sections.size() - 1, centres.back() - centres[sections.size() - 2]);
    return *this;
}

MeshBuilder& MeshBuilder::AddPrism(const std::vector<glm::vec2>& polygonXz, float bottom, float top) {
    assert(polygonXz.size() >= 3 && "A prism needs a polygon of at least 3 points");
    std::vector<glm::vec3> low, high;
    for (const glm::vec2& p : polygonXz) {
        low.emplace_back(p.x, bottom, p.y);
        high.emplace_back(p.x, top, p.y);
    }
    // Since AddLoft finds outward from the sections themselves, the polygon may be listed
    // clockwise or counter-clockwise.
    return AddLoft({low, high}, true, true);
}

// The copied vertices also keep their own glow; only position and normal change. The current
// SetColour and SetGlow have no effect here.
MeshBuilder& MeshBuilder::Append(const MeshData& mesh) {
    const std::uint32_t base = static_cast<std::uint32_t>(data.vertices.size());
    for (const Vertex& v : mesh.vertices) {
        Vertex moved = v;
        moved.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        moved.normal = glm::normalize(normalTransform * v.normal);
        data.vertices.push_back(moved);
    }
    // Takes whole triangles only, so one or two leftover indices are ignored. Indices are shifted
    // by base: with 24 vertices present, the source triangle 0, 1, 2 becomes 24, 25, 26.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = base + mesh.indices[i];
        const std::uint32_t b = base + mesh.indices[i + 1];
        const std::uint32_t c = base + mesh.indices[i + 2];
        if (mirrored) {
            data.indices.insert(data.indices.end(), {a, c, b});
        } else {
            data.indices.insert(data.indices.end(), {a, b, c});
        }
    }
    return *this;
}

MeshData MeshBuilder::Box(const glm::vec3& size, const glm::vec4& colour) {
    return MeshBuilder().SetColour(colour).AddBox(glm::vec3(0.0f), size).Build();
}

MeshData MeshBuilder::Sphere(float radius, const glm::vec4& colour) {
    return MeshBuilder().SetColour(colour).AddSphere(glm::vec3(0.0f), radius).Build();
}

MeshData MeshBuilder::Cylinder(float radius, float height, const glm::vec4& colour) {
    // AddCylinder builds upward from its base, so starting half the height below zero centres the
    // result. Cone does the same.
    return MeshBuilder().SetColour(colour).AddCylinder({0.0f, -height * 0.5f, 0.0f}, radius, height).Build();
}

MeshData MeshBuilder::Cone(float radius, float height, const glm::vec4& colour) {
    return MeshBuilder().SetColour(colour).AddCone({0.0f, -height * 0.5f, 0.0f}, radius, height).Build();
}

MeshData MeshBuilder::Torus(float majorRadius, float minorRadius, const glm::vec4& colour) {
    return MeshBuilder().SetColour(colour).AddTorus(glm::vec3(0.0f), majorRadius, minorRadius).Build();
}

}  // namespace starlane
