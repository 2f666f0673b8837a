// The low-poly ships, built from the engine's MeshBuilder primitives.
//
// Each ship is about 4 units long, centred near the origin, nose along +z and +y up, coloured by
// a ShipColours scheme (vertex colours, so one material draws every scheme).
#pragma once

#include "engine/render/MeshData.h"
#include "game/art/ShipColours.h"

namespace starlane {

/// Silhouettes of the ships; each is recognisable from behind and from above.
enum class ShipShape { Dart, Delta, Twin, Hammer, Ring };
inline constexpr int ShipShapeCount = 5;

namespace ShipMeshes {

/// A ship of this shape in these colours.
MeshData Ship(ShipShape shape, const ShipColours& colours);

}  // namespace ShipMeshes

}  // namespace starlane
