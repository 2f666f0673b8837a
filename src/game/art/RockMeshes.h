// The track's breakable rocks: a lumpy low-poly rock and the same rock broken into pieces.
//
// A rock depends only on its seed and radius, so a level file's obstacle looks the same on every
// machine; its pieces fit back together exactly (the broken copy swapped in when it is hit).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

namespace starlane {

/// A piece of a broken object: its mesh around its own centre, and where that centre sat.
struct MeshPiece {
    MeshData mesh;
    /// Centre of the piece relative to the centre of the whole object (unit: world units).
    glm::vec3 offset{0.0f};
};

namespace RockMeshes {

/// A lumpy rock of about this radius, centred on the origin; the seed picks its shape.
MeshData Rock(std::uint32_t seed, float radius);
/// The same rock as Rock(seed, radius) broken into `pieceCount` (>= 1) closed pieces that fit
/// back together exactly.
std::vector<MeshPiece> Pieces(std::uint32_t seed, float radius, int pieceCount);

}  // namespace RockMeshes

}  // namespace starlane
