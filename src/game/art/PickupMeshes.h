// The pickups along the track: gift boxes, diamonds and magnets, centred near the origin.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

namespace starlane::PickupMeshes {

/// A wrapped present with a ribbon and a bow, about `size` across.
MeshData GiftBox(float size, const glm::vec4& boxColour, const glm::vec4& ribbonColour);
/// A cut gem about `size` tall, table up.
MeshData Diamond(float size, const glm::vec4& colour);
/// A horseshoe magnet about `size` tall, poles down.
MeshData Magnet(float size);

}  // namespace starlane::PickupMeshes
