/*
 * Checks the meshes MeshBuilder makes in code: finished primitives, lofts, prisms and parts placed
 * through a transform. One table of shapes goes through the shared well-formedness checks, which
 * cover indices, normals, winding and, for closed shapes, holes. Volumes are then compared with
 * the textbook formulas, and a mirrored build must still face outward. The signed volume serves
 * both purposes, since its sign shows the facing and its size the dimensions.
 */
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshChecks.h"

namespace starlane {
namespace {

using testing::IsClosed;
using testing::SignedVolume;

// A six-sided ring of points around the z axis at depth z.
std::vector<glm::vec3> Ring(float z, float radius) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < 6; ++i) {
        // Points go in 60 degree steps from +x towards +y. The first is not repeated at the end,
        // so the loft has to join the last point back to the first.
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 6.0f;
        points.emplace_back(std::cos(a) * radius, std::sin(a) * radius, z);
    }
    return points;
}

// A loft closed by a cap at the back and a nose (a section collapsed to one point) at the front.
MeshData NosedLoft() {
    // The nose repeats one point six times because the sections are matched point by point. It
    // needs no front cap, hence the false: the sides already meet there, and a cap would have no
    // area.
    return MeshBuilder()
        .AddLoft({Ring(-1.0f, 0.5f), Ring(0.5f, 0.6f), std::vector<glm::vec3>(6, {0.0f, 0.0f, 1.5f})}, true, false)
        .Build();
}

struct Shape {
    std::string name;
    std::function<MeshData()> make;
    // False leaves out the hole and facing checks for a shape with open ends; indices, normals and
    // winding are still checked.
    bool closed;
};

std::vector<Shape> AllShapes() {
    return {
        {"box",
         [] {
             return MeshBuilder::Box({1, 2, 3});
         },
         true},
        {"sphere", [] { return MeshBuilder::Sphere(1.5f); }, true},
        {"cylinder", [] { return MeshBuilder::Cylinder(1.0f, 2.0f); }, true},
        {"cone", [] { return MeshBuilder::Cone(1.0f, 2.0f); }, true},
        {"torus", [] { return MeshBuilder::Torus(2.0f, 0.5f); }, true},
        {"open torus arc", [] { return MeshBuilder().AddTorus(glm::vec3(0.0f), 2.0f, 0.5f, 24, 8, 180.0f).Build(); },
         false},
        {"capped loft",
         [] {
             return MeshBuilder().AddLoft({Ring(-1.0f, 0.5f), Ring(1.0f, 0.8f)}, true, true).Build();
         },
         true},
        {"loft with a nose", NosedLoft, true},
        {"prism",
         [] {
             return MeshBuilder().AddPrism({{0.0f, 2.0f}, {1.5f, -1.0f}, {-1.5f, -1.0f}}, -0.2f, 0.2f).Build();
         },
         true},
    };
}

TEST(MeshBuilder, EveryShapeIsWellFormedWithNormalsAgreeingWithItsWinding) {
    // The shape's name goes along so that a failure inside the shared helper tells which mesh it
    // concerns.
    for (const Shape& shape : AllShapes()) testing::ExpectWellFormed(shape.name, shape.make(), shape.closed);
}

TEST(MeshBuilder, PrimitiveVolumesMatchTheirFormulas) {
    const double pi = glm::pi<double>();
    // Area of a regular n-gon relative to its circle: the tube of the torus has 8 sides.
    const auto polygonShare = [pi](int n) { return n * std::sin(2.0 * pi / n) / (2.0 * pi); };
    struct Case {
        const char* name;
        MeshData mesh;
        double expected;
        double tolerance;
    };
    // Tolerances are relative. Flat facets lie inside the curved surface and lose a little volume,
    // so the round shapes get a few percent, while the box has to be exact up to rounding.
    const Case cases[] = {
        {"box", MeshBuilder::Box({1, 2, 3}), 6.0, 1e-4},
        {"sphere", MeshBuilder::Sphere(1.5f), 4.0 / 3.0 * pi * 1.5 * 1.5 * 1.5, 0.06},
        {"cylinder", MeshBuilder::Cylinder(1.0f, 2.0f), pi * 2.0, 0.03},
        {"cone", MeshBuilder::Cone(1.0f, 2.0f), pi * 2.0 / 3.0, 0.03},
        {"torus", MeshBuilder::Torus(2.0f, 0.5f), 2.0 * pi * pi * 2.0 * 0.25 * polygonShare(8), 0.02},
    };
    for (const Case& c : cases) {
        // Dividing by the expected volume makes one kind of tolerance fit each size, and an
        // inside-out mesh gives a negative ratio and fails.
        EXPECT_NEAR(SignedVolume(c.mesh) / c.expected, 1.0, c.tolerance) << c.name;
    }
}

TEST(MeshBuilder, MirroringTransformKeepsFacesOutward) {
    MeshBuilder builder;
    // A negative scale on one axis reverses the order of a triangle's corners as seen from
    // outside, so the builder must swap the winding back or the faces would be culled.
    builder.SetTransform(glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f}));
    // The parts stand apart, from x = -4 to x = 4, because IsClosed compares edges by position and
    // rejects an edge that occurs twice in the same direction.
    builder.AddBox(glm::vec3(0.0f), glm::vec3(1.0f)).AddSphere({3, 0, 0}, 1.0f).AddCone({-3, 0, 0}, 1.0f, 1.0f);
    builder.SetTransform(glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, 4.0f, 0.0f}), {-1.0f, 1.0f, 1.0f}));
    // Append takes a finished mesh, whose indices and normals already exist, so mirroring has to
    // be handled there as well as in the Add calls.
    builder.Append(NosedLoft());
    EXPECT_GT(SignedVolume(builder.Build()), 0.0);
    EXPECT_TRUE(IsClosed(builder.Build()));
}

}  // namespace
}  // namespace starlane
