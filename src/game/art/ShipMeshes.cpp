/*
 * Assembles each ship in a single MeshBuilder from lofted hulls, prisms, boxes and round parts,
 * and picks the assembly by shape. The small helpers place parts that recur, such as engines,
 * cockpits, wings and fins. They all share the caller's builder, whose colour, glow and transform
 * persist between calls. The helpers therefore end with the identity transform, and those that set
 * a glow clear it, but none restores the colour. A ship must set its colour again before adding a
 * part after a cockpit or an engine.
 */
#include "game/art/ShipMeshes.h"

#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

namespace starlane {

namespace {

// A six-sided cross-section of a hull at depth z, half-width w, half-height h, raised by y.
std::vector<glm::vec3> HullSection(float z, float w, float h, float y = 0.0f) {
    // Points start at +x and step by 60 degrees. The highest ones are at 60 and 120 degrees, so
    // the top is a flat edge at 0.866 * h: h = 0.4 reaches about 0.35.
    std::vector<glm::vec3> points;
    for (int i = 0; i < 6; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 6.0f;
        points.emplace_back(std::cos(a) * w, y + std::sin(a) * h, z);
    }
    return points;
}

// Six copies of one point, matching HullSection's count, so a loft can close to a tip. Such a loft
// needs no cap at that end. A change to the number of sides must be made in both functions.
std::vector<glm::vec3> NosePoint(float z, float y = 0.0f) { return std::vector<glm::vec3>(6, {0.0f, y, z}); }

// Moves a +y shape so it points backward (-z) from `at`: engines and nozzles.
glm::mat4 BackwardAt(const glm::vec3& at) {
    // Turning by -90 degrees about x takes +y to -z, so a local height of 0.35 ends up 0.35 behind
    // `at`.
    return glm::rotate(glm::translate(glm::mat4(1.0f), at), -glm::half_pi<float>(), glm::vec3(1, 0, 0));
}

// Moves a +y shape so it points forward (+z) from `at`.
glm::mat4 ForwardAt(const glm::vec3& at) {
    // The opposite quarter turn takes +y to +z.
    return glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::half_pi<float>(), glm::vec3(1, 0, 0));
}

void AddEngine(MeshBuilder& b, const ShipColours& colours, const glm::vec3& at, float radius) {
    // Scaling the hull colour by 0.6 also scales its alpha, so 0.4 is added back: an alpha of 1
    // becomes 0.6 and then 1 again.
    b.SetColour(colours.hull * 0.6f + glm::vec4(0, 0, 0, 0.4f)).SetTransform(BackwardAt(at));
    b.AddCylinder(glm::vec3(0.0f), radius, 0.35f, 10);
    // The glowing disc starts at 0.35, exactly where the casing ends, and is narrower, which
    // leaves a dark rim around it.
    b.SetColour(colours.engine).SetGlow(1.0f).AddCylinder({0.0f, 0.35f, 0.0f}, radius * 0.75f, 0.06f, 10);
    b.SetGlow(0.0f).SetTransform(glm::mat4(1.0f));
}

void AddCockpit(MeshBuilder& b, const ShipColours& colours, const glm::vec3& at, const glm::vec3& size) {
    b.SetColour(colours.cockpit).SetGlow(0.25f);
    // The sphere has radius 1, so `size` holds half-extents: 0.55 in z makes a canopy 1.1 long.
    b.SetTransform(glm::scale(glm::translate(glm::mat4(1.0f), at), size));
    b.AddSphere(glm::vec3(0.0f), 1.0f, 10, 6);
    b.SetGlow(0.0f).SetTransform(glm::mat4(1.0f));
}

// A wing on the right (+x) side, mirrored to the left.
void AddWingPair(MeshBuilder& b, const std::vector<glm::vec2>& rightWing, float thickness, float y) {
    b.SetTransform(glm::mat4(1.0f)).AddPrism(rightWing, y - thickness * 0.5f, y + thickness * 0.5f);
    // Negating x alone mirrors the outline; a half turn about y would swap its front and rear as
    // well.
    b.SetTransform(glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f}))
        .AddPrism(rightWing, y - thickness * 0.5f, y + thickness * 0.5f);
    b.SetTransform(glm::mat4(1.0f));
}

// An upright fin at x, its profile given as (height above y0, z).
void AddFin(MeshBuilder& b, float x, float y0, const std::vector<glm::vec2>& profile, float thickness) {
    // The prism's x becomes height (+y) after a quarter turn about z.
    const glm::mat4 place =
        glm::rotate(glm::translate(glm::mat4(1.0f), {x, y0, 0.0f}), glm::half_pi<float>(), glm::vec3(0, 0, 1));
    // The turn sends the prism's thickness along x, and extruding it evenly about zero keeps the
    // fin centred on `x`. With y0 = 0.3, the profile point (0.65, -1.8) lands at height 0.95 and z
    // = -1.8.
    b.SetTransform(place).AddPrism(profile, -thickness * 0.5f, thickness * 0.5f);
    b.SetTransform(glm::mat4(1.0f));
}

MeshData DartShip(const ShipColours& c) {
    MeshBuilder b;
    // Sections run from rear to nose; the flat rear is capped and the pointed nose is left
    // uncapped.
    b.SetColour(c.hull).AddLoft({HullSection(-1.8f, 0.35f, 0.3f), HullSection(-1.0f, 0.45f, 0.38f),
                                 HullSection(0.6f, 0.38f, 0.32f), HullSection(1.6f, 0.15f, 0.12f), NosePoint(2.2f)},
                                true, false);
    b.SetColour(c.accent);
    AddWingPair(b, {{0.3f, -1.3f}, {1.6f, -1.6f}, {1.75f, -1.2f}, {0.3f, 0.5f}}, 0.1f, -0.05f);
    b.SetColour(c.hull)
        .AddBox({1.7f, 0.0f, -1.35f}, {0.12f, 0.3f, 0.6f})
        .AddBox({-1.7f, 0.0f, -1.35f}, {0.12f, 0.3f, 0.6f});
    AddCockpit(b, c, {0.0f, 0.3f, 0.5f}, {0.24f, 0.2f, 0.55f});
    b.SetColour(c.accent);
    AddFin(b, 0.0f, 0.3f, {{0.0f, -1.7f}, {0.65f, -1.8f}, {0.0f, -0.8f}}, 0.08f);
    AddEngine(b, c, {0.0f, 0.0f, -1.8f}, 0.28f);
    return b.Build();
}

MeshData DeltaShip(const ShipColours& c) {
    MeshBuilder b;
    b.SetColour(c.hull).AddPrism({{0.0f, 2.0f}, {1.9f, -1.6f}, {-1.9f, -1.6f}}, -0.08f, 0.08f);
    b.AddLoft({HullSection(-1.6f, 0.35f, 0.25f, 0.1f), HullSection(0.4f, 0.3f, 0.22f, 0.1f), NosePoint(1.6f, 0.05f)},
              true, false);
    b.SetColour(c.accent);
    // The stripe spans y 0.08 to 0.10, so it rests on the plate's top face. The fins start at that
    // same 0.08.
    b.AddBox({0.0f, 0.09f, -0.6f}, {3.0f, 0.02f, 0.25f});
    AddFin(b, 0.95f, 0.08f, {{0.0f, -1.5f}, {0.7f, -1.7f}, {0.7f, -1.3f}, {0.0f, -0.6f}}, 0.08f);
    AddFin(b, -0.95f, 0.08f, {{0.0f, -1.5f}, {0.7f, -1.7f}, {0.7f, -1.3f}, {0.0f, -0.6f}}, 0.08f);
    AddCockpit(b, c, {0.0f, 0.3f, 0.2f}, {0.22f, 0.17f, 0.5f});
    AddEngine(b, c, {0.5f, 0.05f, -1.6f}, 0.2f);
    AddEngine(b, c, {-0.5f, 0.05f, -1.6f}, 0.2f);
    return b.Build();
}

MeshData TwinShip(const ShipColours& c) {
    MeshBuilder b;
    for (const float x : {-1.0f, 1.0f}) {
        b.SetColour(c.hull).SetTransform(glm::translate(glm::mat4(1.0f), {x, 0.0f, 0.0f}));
        b.AddLoft({HullSection(-1.8f, 0.3f, 0.3f), HullSection(0.8f, 0.32f, 0.32f), HullSection(1.6f, 0.15f, 0.15f),
                   NosePoint(2.0f)},
                  true, false);
        b.SetColour(c.accent).AddBox({0.0f, 0.3f, 0.0f}, {0.2f, 0.06f, 2.4f});
        b.SetTransform(glm::mat4(1.0f));
        // The position is in ship space and repeats `x`, because AddEngine sets its own transform
        // instead of adding to the hull's.
        AddEngine(b, c, {x, 0.0f, -1.8f}, 0.24f);
    }
    // The bridge reaches x = -1 and 1, the centre lines of the hulls, so its ends are buried
    // inside them.
    b.SetColour(c.hull).AddBox({0.0f, 0.0f, -0.2f}, {2.0f, 0.1f, 1.4f});
    b.SetColour(c.accent).AddBox({0.0f, 0.0f, 0.45f}, {2.0f, 0.12f, 0.12f});
    AddCockpit(b, c, {0.0f, 0.15f, 0.1f}, {0.35f, 0.25f, 0.6f});
    return b.Build();
}

MeshData HammerShip(const ShipColours& c) {
    MeshBuilder b;
    // This hull has no nose point, so both ends are capped; its front at z = 1.0 meets the back of
    // the hammer head.
    b.SetColour(c.hull).AddLoft(
        {HullSection(-1.6f, 0.5f, 0.4f), HullSection(-0.4f, 0.6f, 0.45f), HullSection(1.0f, 0.4f, 0.3f)}, true, true);
    b.SetColour(c.accent).AddBox({0.0f, 0.0f, 1.3f}, {3.2f, 0.35f, 0.6f});
    for (const float x : {-1.6f, 1.6f}) {
        // Under this transform local y is ship z: the barrel runs from z = 0.9 to 1.8, where the
        // cone takes over and ends at 2.3.
        b.SetColour(c.hull).SetTransform(ForwardAt({x, 0.0f, 0.9f}));
        b.AddCylinder(glm::vec3(0.0f), 0.28f, 0.9f, 10);
        b.AddCone({0.0f, 0.9f, 0.0f}, 0.28f, 0.5f, 10);
        b.SetTransform(glm::mat4(1.0f));
    }
    AddCockpit(b, c, {0.0f, 0.42f, 0.2f}, {0.3f, 0.2f, 0.45f});
    AddEngine(b, c, {0.0f, 0.0f, -1.6f}, 0.38f);
    return b.Build();
}

MeshData RingShip(const ShipColours& c) {
    MeshBuilder b;
    b.SetColour(c.hull).AddLoft({HullSection(-1.7f, 0.3f, 0.3f), HullSection(0.2f, 0.36f, 0.34f),
                                 HullSection(1.4f, 0.15f, 0.15f), NosePoint(2.1f)},
                                true, false);
    b.SetColour(c.accent).AddTorus({0.0f, 0.0f, -0.9f}, 1.3f, 0.13f, 20, 6);
    for (int i = 0; i < 4; ++i) {
        // The extra 45 degrees sets the struts as an X, at 45, 135, 225 and 315 degrees.
        const float angle = glm::half_pi<float>() * static_cast<float>(i) + glm::quarter_pi<float>();
        const glm::mat4 strut =
            glm::rotate(glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -0.9f}), angle, glm::vec3(0, 0, 1));
        // Each strut runs from 0.2 to 1.3 off the axis, so it starts inside the hull and ends on
        // the centre line of the ring's tube.
        b.SetColour(c.hull).SetTransform(strut).AddBox({0.75f, 0.0f, 0.0f}, {1.1f, 0.08f, 0.3f});
    }
    b.SetTransform(glm::mat4(1.0f));
    AddCockpit(b, c, {0.0f, 0.28f, 0.4f}, {0.22f, 0.18f, 0.5f});
    AddEngine(b, c, {0.0f, 0.0f, -1.7f}, 0.26f);
    return b.Build();
}

}  // namespace

MeshData ShipMeshes::Ship(ShipShape shape, const ShipColours& colours) {
    switch (shape) {
        case ShipShape::Dart:
            return DartShip(colours);
        case ShipShape::Delta:
            return DeltaShip(colours);
        case ShipShape::Twin:
            return TwinShip(colours);
        case ShipShape::Hammer:
            return HammerShip(colours);
        case ShipShape::Ring:
            return RingShip(colours);
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer out of
    // range; it yields a Dart.
    return DartShip(colours);
}

}  // namespace starlane
