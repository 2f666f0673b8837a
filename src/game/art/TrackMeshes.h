// The track's gates: ring gates (checkpoints and boosts) and the checkered finish arch.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

namespace starlane::TrackMeshes {

/// A ring gate of this inner radius, facing the race direction (+z), with glowing inner lights.
MeshData RingGate(float radius, float thickness, const glm::vec4& colour);
/// The same gate's ring with under a third of the triangles (coarser, without the lights), for far
/// away where the difference is a pixel or less.
MeshData RingGateFar(float radius, float thickness, const glm::vec4& colour);
/// A finish arch over the track: two pillars and a beam, all checkered black and white;
/// `width` between the pillars, `height` to the underside of the beam.
MeshData FinishArch(float width, float height);

}  // namespace starlane::TrackMeshes
