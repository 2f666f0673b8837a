// The ready-made objects of MeshBuilder: ships, rocks and their pieces, pickups, gates, the arch.
#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <map>
#include <utility>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/Pcg32.h"

namespace starlane {

namespace {

const glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 Black{0.05f, 0.05f, 0.06f, 1.0f};

// A six-sided cross-section of a hull at depth z, half-width w, half-height h, raised by y.
std::vector<glm::vec3> HullSection(float z, float w, float h, float y = 0.0f) {
    // Corners lie at 0, 60, 120 degrees and so on, so the sides come to a point at x = w while top
    // and bottom are flat edges at sin(60) * h, about 0.87 * h from the middle.
    std::vector<glm::vec3> points;
    for (int i = 0; i < 6; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 6.0f;
        points.emplace_back(std::cos(a) * w, y + std::sin(a) * h, z);
    }
    return points;
}

// Six copies match the point count of HullSection, which AddLoft requires. The loft then narrows
// to a tip there, and a cap at that end would add nothing.
std::vector<glm::vec3> NosePoint(float z, float y = 0.0f) { return std::vector<glm::vec3>(6, {0.0f, y, z}); }

// Moves a +y shape so it points backward (-z) from `at`: engines and nozzles.
glm::mat4 BackwardAt(const glm::vec3& at) {
    // The quarter turn about x acts first, taking +y to -z, and the translation then puts the
    // shape's base at `at`.
    return glm::rotate(glm::translate(glm::mat4(1.0f), at), -glm::half_pi<float>(), glm::vec3(1, 0, 0));
}

// Moves a +y shape so it points forward (+z) from `at`.
glm::mat4 ForwardAt(const glm::vec3& at) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::half_pi<float>(), glm::vec3(1, 0, 0));
}

void AddEngine(MeshBuilder& b, const ShipColours& colours, const glm::vec3& at, float radius) {
    // The added 0.4 alpha undoes the darkening of the alpha channel: an opaque hull gives 1 * 0.6
    // + 0.4 = 1.
    b.SetColour(colours.hull * 0.6f + glm::vec4(0, 0, 0, 0.4f)).SetTransform(BackwardAt(at));
    b.AddCylinder(glm::vec3(0.0f), radius, 0.35f, 10);
    // The exhaust disc starts where the nozzle ends, at 0.35, and is narrower, leaving a dark rim
    // around the glow. For an engine at z = -1.8 the nozzle ends at -2.15 and the disc at -2.21.
    b.SetColour(colours.engine).SetGlow(1.0f).AddCylinder({0.0f, 0.35f, 0.0f}, radius * 0.75f, 0.06f, 10);
    // Glow and transform go back to their defaults so the next part is not placed or lit like an
    // engine. The colour is left changed, so callers set theirs again.
    b.SetGlow(0.0f).SetTransform(glm::mat4(1.0f));
}

void AddCockpit(MeshBuilder& b, const ShipColours& colours, const glm::vec3& at, const glm::vec3& size) {
    b.SetColour(colours.cockpit).SetGlow(0.25f);
    // Scales a unit sphere, so size holds half-axes, not full extents: a z size of 0.55 at z = 0.5
    // covers -0.05 to 1.05. The sphere's lower part sinks into the hull, which hides the join.
    b.SetTransform(glm::scale(glm::translate(glm::mat4(1.0f), at), size));
    b.AddSphere(glm::vec3(0.0f), 1.0f, 10, 6);
    b.SetGlow(0.0f).SetTransform(glm::mat4(1.0f));
}

// A wing on the right (+x) side, mirrored to the left.
void AddWingPair(MeshBuilder& b, const std::vector<glm::vec2>& rightWing, float thickness, float y) {
    b.SetTransform(glm::mat4(1.0f)).AddPrism(rightWing, y - thickness * 0.5f, y + thickness * 0.5f);
    // The negative x scale makes the builder treat this as mirroring and reverse its triangles, so
    // the left wing also faces outward. The wing takes whatever colour the caller has set.
    b.SetTransform(glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f}))
        .AddPrism(rightWing, y - thickness * 0.5f, y + thickness * 0.5f);
    b.SetTransform(glm::mat4(1.0f));
}

// An upright fin at x, its profile given as (height above y0, z).
void AddFin(MeshBuilder& b, float x, float y0, const std::vector<glm::vec2>& profile, float thickness) {
    // The prism's x becomes height (+y) after a quarter turn about z.
    const glm::mat4 place = glm::rotate(glm::translate(glm::mat4(1.0f), {x, y0, 0.0f}),
                                        glm::half_pi<float>(), glm::vec3(0, 0, 1));
    // The same turn sends the prism's thickness to x, centred on the fin's x. The profile point
    // (0.65, -1.8) on a fin with y0 = 0.3 ends up at y = 0.95, z = -1.8.
    b.SetTransform(place).AddPrism(profile, -thickness * 0.5f, thickness * 0.5f);
    b.SetTransform(glm::mat4(1.0f));
}

// The ship functions share one frame: nose toward +z, up +y, engines at the negative z end. Parts
// overlap rather than being cut to fit each other.
MeshData DartShip(const ShipColours& c) {
    MeshBuilder b;
    // The tail section is open and needs its cap; the last section is a point and needs none.
    b.SetColour(c.hull).AddLoft({HullSection(-1.8f, 0.35f, 0.3f), HullSection(-1.0f, 0.45f, 0.38f),
                                 HullSection(0.6f, 0.38f, 0.32f), HullSection(1.6f, 0.15f, 0.12f),
                                 NosePoint(2.2f)},
                                true, false);
    b.SetColour(c.accent);
    AddWingPair(b, {{0.3f, -1.3f}, {1.6f, -1.6f}, {1.75f, -1.2f}, {0.3f, 0.5f}}, 0.1f, -0.05f);
    // These pods sit across the wing tips. They are placed in ship coordinates, which works
    // because AddWingPair has put the transform back to identity.
    b.SetColour(c.hull).AddBox({1.7f, 0.0f, -1.35f}, {0.12f, 0.3f, 0.6f}).AddBox({-1.7f, 0.0f, -1.35f},
                                                                                  {0.12f, 0.3f, 0.6f});
    AddCockpit(b, c, {0.0f, 0.3f, 0.5f}, {0.24f, 0.2f, 0.55f});
    b.SetColour(c.accent);
    AddFin(b, 0.0f, 0.3f, {{0.0f, -1.7f}, {0.65f, -1.8f}, {0.0f, -0.8f}}, 0.08f);
    AddEngine(b, c, {0.0f, 0.0f, -1.8f}, 0.28f);
    return b.Build();
}

MeshData DeltaShip(const ShipColours& c) {
    MeshBuilder b;
    b.SetColour(c.hull).AddPrism({{0.0f, 2.0f}, {1.9f, -1.6f}, {-1.9f, -1.6f}}, -0.08f, 0.08f);
    // The body is raised by 0.1 so most of it stands above the flat wing plate, and its nose dips
    // to y = 0.05.
    b.AddLoft({HullSection(-1.6f, 0.35f, 0.25f, 0.1f), HullSection(0.4f, 0.3f, 0.22f, 0.1f),
               NosePoint(1.6f, 0.05f)},
              true, false);
    b.SetColour(c.accent);
    // Centred at 0.09 and 0.02 thick, the stripe starts exactly on the plate's top at 0.08 and
    // rises to 0.10.
    b.AddBox({0.0f, 0.09f, -0.6f}, {3.0f, 0.02f, 0.25f});
    // A fin is symmetric across its own thickness, so the second one only needs the opposite x,
    // not a mirroring transform.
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
        // The hull and its stripe are described around x = 0 and moved sideways together.
        // AddEngine sets a transform of its own, so it receives the full position, x included.
        b.SetColour(c.hull).SetTransform(glm::translate(glm::mat4(1.0f), {x, 0.0f, 0.0f}));
        b.AddLoft({HullSection(-1.8f, 0.3f, 0.3f), HullSection(0.8f, 0.32f, 0.32f), HullSection(1.6f, 0.15f, 0.15f),
                   NosePoint(2.0f)},
                  true, false);
        b.SetColour(c.accent).AddBox({0.0f, 0.3f, 0.0f}, {0.2f, 0.06f, 2.4f});
        b.SetTransform(glm::mat4(1.0f));
        AddEngine(b, c, {x, 0.0f, -1.8f}, 0.24f);
    }
    b.SetColour(c.hull).AddBox({0.0f, 0.0f, -0.2f}, {2.0f, 0.1f, 1.4f});
    // Slightly thicker than the bridge and reaching z = 0.51 against the bridge's 0.5, so the two
    // front faces do not coincide and flicker.
    b.SetColour(c.accent).AddBox({0.0f, 0.0f, 0.45f}, {2.0f, 0.12f, 0.12f});
    AddCockpit(b, c, {0.0f, 0.15f, 0.1f}, {0.35f, 0.25f, 0.6f});
    return b.Build();
}

MeshData HammerShip(const ShipColours& c) {
    MeshBuilder b;
    // Here both ends are real sections, so both are capped; the crossbar starts at z = 1.0, where
    // the hull stops.
    b.SetColour(c.hull).AddLoft({HullSection(-1.6f, 0.5f, 0.4f), HullSection(-0.4f, 0.6f, 0.45f),
                                 HullSection(1.0f, 0.4f, 0.3f)},
                                true, true);
    b.SetColour(c.accent).AddBox({0.0f, 0.0f, 1.3f}, {3.2f, 0.35f, 0.6f});
    for (const float x : {-1.6f, 1.6f}) {
        // In this frame the shape's +y is the ship's forward. The barrel runs from z = 0.9 to 1.8
        // and the cone continues from there to 2.3.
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
        const float angle = glm::half_pi<float>() * static_cast<float>(i) + glm::quarter_pi<float>();
        const glm::mat4 strut = glm::rotate(glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -0.9f}), angle,
                                            glm::vec3(0, 0, 1));
        // Each strut spans 0.2 to 1.3 from the axis: the inner end is buried in the hull and the
        // outer one reaches the centre line of the ring's tube. The angles are 45, 135, 225 and
        // 315 degrees.
        b.SetColour(c.hull).SetTransform(strut).AddBox({0.75f, 0.0f, 0.0f}, {1.1f, 0.08f, 0.3f});
    }
    b.SetTransform(glm::mat4(1.0f));
    AddCockpit(b, c, {0.0f, 0.28f, 0.4f}, {0.22f, 0.18f, 0.5f});
    AddEngine(b, c, {0.0f, 0.0f, -1.7f}, 0.26f);
    return b.Build();
}

// A rock's surface before it is turned into triangles: shared corners, outward faces, a shade per face.
struct RockSurface {
    // Corners are shared by index so that moving one moves every face touching it and no cracks
    // open. shades runs parallel to faces.
    std::vector<glm::vec3> corners;
    std::vector<std::array<std::uint32_t, 3>> faces;
    std::vector<float> shades;
};

// Builds the surface that Rock draws whole and RockPieces cuts up. Both must go through here with
// the same seed and radius for the pieces to fit the rock they replace.
RockSurface MakeRockSurface(std::uint32_t seed, float radius) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    RockSurface s;
    s.corners = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                 {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    // Puts the 12 corners of the icosahedron on the unit sphere; they start about 1.9 from the
    // centre.
    for (glm::vec3& p : s.corners) p = glm::normalize(p);
    std::vector<std::array<std::uint32_t, 3>> faces = {
        {0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
        {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
    // One subdivision: 80 faces, enough to look like a rock and few enough to stay low-poly.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> midpoints;
    const auto midpoint = [&](std::uint32_t a, std::uint32_t b) {
        // Sorting the two indices gives an edge the same key from both of its faces. The 30 edges
        // thus yield 30 new corners, 42 in all, instead of two separate copies per edge.
        const std::pair<std::uint32_t, std::uint32_t> key = std::minmax(a, b);
        const auto found = midpoints.find(key);
        if (found != midpoints.end()) return found->second;
        // Pushes the midpoint out to the unit sphere; left on the flat edge it would only split
        // faces without rounding the shape.
        s.corners.push_back(glm::normalize(s.corners[a] + s.corners[b]));
        const std::uint32_t index = static_cast<std::uint32_t>(s.corners.size() - 1);
        midpoints.emplace(key, index);
        return index;
    };
    for (const std::array<std::uint32_t, 3>& f : faces) {
        // Each triangle becomes three corner triangles and one in the middle, so 20 faces become
        // 80.
        const std::uint32_t ab = midpoint(f[0], f[1]), bc = midpoint(f[1], f[2]), ca = midpoint(f[2], f[0]);
        for (const std::array<std::uint32_t, 3>& sub : std::vector<std::array<std::uint32_t, 3>>{
                 {f[0], ab, ca}, {f[1], bc, ab}, {f[2], ca, bc}, {ab, bc, ca}}) {
            s.faces.push_back(sub);
        }
    }
    // Turn every face outward while the surface is still a sphere, then make it lumpy.
    for (std::array<std::uint32_t, 3>& f : s.faces) {
        const glm::vec3& a = s.corners[f[0]];
        const glm::vec3 n = glm::cross(s.corners[f[1]] - a, s.corners[f[2]] - a);
        // On a sphere around the origin the sum of the corners points outward, which makes this
        // test reliable. Afterwards two neighbouring faces run their shared edge in opposite
        // directions, and RockPieces depends on that.
        if (glm::dot(n, a + s.corners[f[1]] + s.corners[f[2]]) < 0.0f) std::swap(f[1], f[2]);
    }
    Pcg32 random(seed);
    const glm::vec3 stretch(random.Range(0.8f, 1.2f), random.Range(0.65f, 1.0f), random.Range(0.8f, 1.2f));
    // One factor per corner moves it along its ray after the stretch, so the surface never folds
    // over as seen from the centre. With these ranges corners lie between about 0.52 and 1.3 times
    // radius.
    for (glm::vec3& p : s.corners) p = p * stretch * radius * random.Range(0.8f, 1.08f);
    // Drawn after the corners from the same generator, so adding or moving a draw above changes
    // the look of existing seeds.
    for (std::size_t i = 0; i < s.faces.size(); ++i) s.shades.push_back(random.Range(0.8f, 1.1f));
    return s;
}

const glm::vec4 RockColour{0.42f, 0.36f, 0.32f, 1.0f};
const glm::vec4 RockInsideColour{0.66f, 0.55f, 0.45f, 1.0f};

}  // namespace

ShipColours ShipColours::Scheme(int index) {
    static constexpr int Count = SchemeCount;
    // The remainder of a negative number is negative in C++, so the count is added before the
    // second remainder. With a count of 6, index -1 gives 5 and index 6 gives 0.
    const int i = ((index % Count) + Count) % Count;
    const ShipColours schemes[Count] = {
        {{0.85f, 0.85f, 0.9f, 1}, {0.9f, 0.15f, 0.12f, 1}, {0.2f, 0.6f, 0.95f, 1}, {1.0f, 0.55f, 0.1f, 1}},
        {{0.15f, 0.2f, 0.45f, 1}, {0.95f, 0.8f, 0.1f, 1}, {0.6f, 0.9f, 1.0f, 1}, {0.3f, 0.8f, 1.0f, 1}},
        {{0.2f, 0.55f, 0.25f, 1}, {0.1f, 0.1f, 0.12f, 1}, {0.9f, 0.95f, 0.5f, 1}, {0.5f, 1.0f, 0.3f, 1}},
        {{0.9f, 0.45f, 0.1f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.15f, 0.15f, 0.2f, 1}, {1.0f, 0.3f, 0.1f, 1}},
        {{0.45f, 0.15f, 0.55f, 1}, {0.2f, 0.9f, 0.85f, 1}, {0.95f, 0.5f, 0.9f, 1}, {0.8f, 0.3f, 1.0f, 1}},
        {{0.12f, 0.12f, 0.14f, 1}, {0.9f, 0.1f, 0.5f, 1}, {0.9f, 0.2f, 0.2f, 1}, {1.0f, 0.1f, 0.3f, 1}},
    };
    return schemes[i];
}

MeshData MeshBuilder::Ship(ShipShape shape, const ShipColours& colours) {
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
    // Reached only by a value outside the named shapes, for example one cast from an integer.
    return DartShip(colours);
}

MeshData MeshBuilder::Rock(std::uint32_t seed, float radius) {
    const RockSurface s = MakeRockSurface(seed, radius);
    MeshBuilder b;
    for (std::size_t i = 0; i < s.faces.size(); ++i) {
        const std::array<std::uint32_t, 3>& f = s.faces[i];
        // The shade scales only red, green and blue, and alpha stays 1. It is set for each face
        // before AddTriangle, since the vertices take the colour at that moment.
        b.SetColour(glm::vec4(glm::vec3(RockColour) * s.shades[i], 1.0f));
        b.AddTriangle(s.corners[f[0]], s.corners[f[1]], s.corners[f[2]]);
    }
    return b.Build();
}

std::vector<MeshPiece> MeshBuilder::RockPieces(std::uint32_t seed, float radius, int pieceCount) {
    assert(pieceCount >= 1 && "Ask for at least one piece");
    const RockSurface s = MakeRockSurface(seed, radius);
    // More pieces than faces cannot be had, and without this limit the search for distinct cores
    // below would never end.
    const std::size_t count = std::min(static_cast<std::size_t>(pieceCount), s.faces.size());
    const auto centroid = [&](std::size_t face) {
        const std::array<std::uint32_t, 3>& f = s.faces[face];
        return (s.corners[f[0]] + s.corners[f[1]] + s.corners[f[2]]) / 3.0f;
    };

    // Pick distinct faces as the cores of the pieces; every other face joins the nearest core.
    Pcg32 random(seed ^ 0x9e3779b9u);
    // This generator starts from a different seed than the one that shaped the rock, so the choice
    // of cores does not replay the same draws.
    std::vector<std::size_t> cores;
    while (cores.size() < count) {
        const std::size_t face = random.Next() % s.faces.size();
        if (std::find(cores.begin(), cores.end(), face) == cores.end()) cores.push_back(face);
    }
    std::vector<std::size_t> group(s.faces.size(), 0);
    for (std::size_t face = 0; face < s.faces.size(); ++face) {
        const glm::vec3 direction = glm::normalize(centroid(face));
        // Below any possible cosine, so the first core is always accepted as a start. On a tie the
        // earlier core keeps the face.
        float best = -2.0f;
        for (std::size_t k = 0; k < cores.size(); ++k) {
            // Nearness is the angle seen from the centre, so bumps do not affect it. A core
            // matches its own direction best, which leaves no piece empty.
            const float d = glm::dot(direction, glm::normalize(centroid(cores[k])));
            if (d > best) {
                best = d;
                group[face] = k;
            }
        }
    }

    // Which face lies on the other side of each directed edge.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t> faceOfEdge;
    for (std::size_t face = 0; face < s.faces.size(); ++face) {
        const std::array<std::uint32_t, 3>& f = s.faces[face];
        // Every edge of the closed surface is stored twice, once in each direction, each under its
        // own face: 80 * 3 = 240 entries. The neighbour across p to q is found under q to p.
        for (int e = 0; e < 3; ++e) faceOfEdge[{f[e], f[(e + 1) % 3]}] = face;
    }

    std::vector<MeshPiece> pieces(count);
    for (std::size_t k = 0; k < count; ++k) {
        glm::vec3 sum(0.0f);
        int corners = 0;
        for (std::size_t face = 0; face < s.faces.size(); ++face) {
            if (group[face] != k) continue;
            // Corners shared by several faces of the piece count once per face. At least one face
            // belongs to each piece, so the division below is never by zero.
            for (const std::uint32_t index : s.faces[face]) sum += s.corners[index];
            corners += 3;
        }
        // A piece is a cone from the centre to its patch; its centre of mass sits 3/4 of the way out.
        const glm::vec3 offset = sum / static_cast<float>(corners) * 0.75f;
        MeshBuilder b;
        // Moves the piece so its approximate centre of mass is at the origin, letting it spin
        // about itself. Adding offset to its vertices puts it back where it was in the rock.
        b.SetTransform(glm::translate(glm::mat4(1.0f), -offset));
        for (std::size_t face = 0; face < s.faces.size(); ++face) {
            if (group[face] != k) continue;
            const std::array<std::uint32_t, 3>& f = s.faces[face];
            b.SetColour(glm::vec4(glm::vec3(RockColour) * s.shades[face], 1.0f));
            b.AddTriangle(s.corners[f[0]], s.corners[f[1]], s.corners[f[2]]);
            // Where the neighbour belongs to another piece, close the piece with a wall to the
            // centre. The wall runs the shared edge the other way round, which keeps it outward.
            b.SetColour(RockInsideColour);
            for (int e = 0; e < 3; ++e) {
                const std::uint32_t p = f[e], q = f[(e + 1) % 3];
                // The neighbouring piece adds its own wall on the same cut, facing the other way,
                // so both pieces are closed. With a single piece no edge qualifies and there are
                // no walls.
                if (group[faceOfEdge.at({q, p})] != k) b.AddTriangle(s.corners[q], s.corners[p], glm::vec3(0.0f));
            }
        }
        pieces[k] = {b.Build(), offset};
    }
    return pieces;
}

MeshData MeshBuilder::GiftBox(float size, const glm::vec4& boxColour, const glm::vec4& ribbonColour) {
    const float s = size;
    MeshBuilder b;
    b.SetColour(boxColour).AddBox(glm::vec3(0.0f), glm::vec3(0.8f * s));
    // The bands are 0.82 against the box's 0.8, so they stand 0.01 * s proud of each face and do
    // not share its plane.
    b.SetColour(ribbonColour).AddBox(glm::vec3(0.0f), {0.82f * s, 0.82f * s, 0.16f * s});
    b.AddBox(glm::vec3(0.0f), {0.16f * s, 0.82f * s, 0.82f * s});
    b.AddBox({0.0f, 0.43f * s, 0.0f}, glm::vec3(0.12f * s));
    for (const float turn : {-0.7f, 0.7f}) {
        const glm::mat4 loop =
            glm::rotate(glm::translate(glm::mat4(1.0f), {0.0f, 0.52f * s, 0.0f}), turn, glm::vec3(0, 1, 0));
        // The ring's centre is shifted by its own major radius, so its tube passes through the
        // pivot above the knot. Both loops therefore meet there, one leaning to each side.
        b.SetTransform(loop).AddTorus({0.11f * s * (turn > 0 ? 1.0f : -1.0f), 0.0f, 0.0f}, 0.11f * s, 0.035f * s,
                                      12, 5);
    }
    return b.Build();
}

MeshData MeshBuilder::Diamond(float size, const glm::vec4& colour) {
    const int sides = 8;
    std::vector<glm::vec3> table, girdle;
    for (int i = 0; i < sides; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        // The table is turned by half a step, 22.5 degrees, so each of its corners sits above the
        // middle of a girdle edge. The crown between them then breaks into even, alternating
        // triangles.
        const float b = a + glm::pi<float>() / static_cast<float>(sides);
        table.emplace_back(std::cos(b) * 0.28f * size, 0.4f * size, std::sin(b) * 0.28f * size);
        girdle.emplace_back(std::cos(a) * 0.5f * size, 0.15f * size, std::sin(a) * 0.5f * size);
    }
    // Repeats the bottom point once per side to match the other sections. From the table at 0.4 to
    // here at -0.6 the stone is exactly size high.
    const std::vector<glm::vec3> culet(sides, {0.0f, -0.6f * size, 0.0f});
    return MeshBuilder().SetColour(colour).SetGlow(0.3f).AddLoft({table, girdle, culet}, true, false).Build();
}

MeshData MeshBuilder::Magnet(float size) {
    const float s = size;
    const glm::vec4 red{0.85f, 0.1f, 0.1f, 1.0f};
    const glm::vec4 steel{0.85f, 0.87f, 0.9f, 1.0f};
    MeshBuilder b;
    // The half arc runs from +x over the top to -x, ending at x = 0.3 * s and -0.3 * s, y = 0.1 *
    // s. Its open ends are covered by the legs, which have the same radius and reach that height.
    b.SetColour(red).AddTorus({0.0f, 0.1f * s, 0.0f}, 0.3f * s, 0.12f * s, 12, 8, 180.0f);
    for (const float x : {-0.3f * s, 0.3f * s}) {
        b.SetColour(red).AddCylinder({x, -0.3f * s, 0.0f}, 0.12f * s, 0.4f * s, 8);
        // The steel tip continues the leg downward from -0.3 * s to -0.5 * s. The glow is cleared
        // at once, or the second red leg would glow too.
        b.SetColour(steel).SetGlow(0.2f).AddCylinder({x, -0.5f * s, 0.0f}, 0.12f * s, 0.2f * s, 8).SetGlow(0.0f);
    }
    return b.Build();
}

MeshData MeshBuilder::RingGate(float radius, float thickness, const glm::vec4& colour) {
    MeshBuilder b;
    // The tube's centre line lies one thickness outside radius, so the opening keeps that radius:
    // for 5 and 0.5 the ring is centred at 5.5 and its inner edge is at 5.
    b.SetColour(colour).AddTorus(glm::vec3(0.0f), radius + thickness, thickness, 32, 8);
    const glm::vec4 light = glm::mix(colour, White, 0.6f);
    b.SetColour(light).SetGlow(1.0f);
    const int lights = 12;
    for (int i = 0; i < lights; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(lights);
        b.SetTransform(glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0, 0, 1)));
        // Each block reaches from radius - 0.05 * thickness to radius + 0.25 * thickness, so it is
        // mostly sunk into the tube and shows a little inside the opening.
        b.AddBox({radius + 0.1f * thickness, 0.0f, 0.0f}, {0.3f * thickness, 0.6f * thickness, 0.6f * thickness});
    }
    return b.Build();
}

MeshData MeshBuilder::FinishArch(float width, float height) {
    assert(width > 0.0f && height > 0.0f && "The arch needs a positive width and height");
    MeshBuilder b;
    // The cell follows from the width alone, so the opening is exactly 16 cells wide and every
    // block is a cube.
    const float cell = width / 16.0f;
    const auto checkerBlock = [&](const glm::vec3& origin, int nx, int ny, int nz) {
        for (int ix = 0; ix < nx; ++ix) {
            for (int iy = 0; iy < ny; ++iy) {
                for (int iz = 0; iz < nz; ++iz) {
                    b.SetColour((ix + iy + iz) % 2 == 0 ? White : Black);
                    // The half cell moves from a cube's lower corner to its centre, which AddBox
                    // expects.
                    b.AddBox(origin + cell * (glm::vec3(ix, iy, iz) + 0.5f), glm::vec3(cell));
                }
            }
        }
    };
    // Rounds up so the opening is never lower than asked: width 16 and height 6.5 give cells of 1
    // and 7 rows.
    const int rows = std::max(1, static_cast<int>(std::ceil(height / cell)));
    const float halfWidth = width * 0.5f;
    checkerBlock({halfWidth, 0.0f, -cell}, 2, rows, 2);
    checkerBlock({-halfWidth - 2.0f * cell, 0.0f, -cell}, 2, rows, 2);
    // The beam starts above the left post's outer edge and spans 2 + 16 + 2 = 20 cells, resting on
    // both posts. The posts stand outside the width, so the opening is not narrowed.
    checkerBlock({-halfWidth - 2.0f * cell, static_cast<float>(rows) * cell, -cell}, 20, 2, 2);
    return b.Build();
}

}  // namespace starlane
