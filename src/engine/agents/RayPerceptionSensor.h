// Rays for an agent's observations: sphere casts in a fan around the agent, read as tag slots.
//
// For each angle t of a group, in order: the direction (L cos t, 0, L sin t) in the agent's local
// frame (t = 90 is straight ahead, smaller angles lean right), turned into world space by the
// agent's rotation, with its world y then replaced by the end offset (so +70 tilts the ray up and
// -70 down). A sphere of SphereCastRadius is cast from the agent's position raised by the start
// offset along that direction up to distance L. Each ray appends (tag count + 2) floats: one slot
// per detectable tag (1 for the first tag in list order that the hit object carries), a miss slot
// (1 when nothing was hit within L), and the hit distance over L when a tag slot is set. A hit on
// an object with none of the tags reads all zeros. Colliders the cast starts inside (the agent's
// own body) are never hit.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/agents/VectorSensor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"

namespace starlane {

class RayPerceptionSensor : public Component {
public:
    /// Radius of the swept sphere (units).
    float sphereCastRadius = 0.5f;
    /// Which collider layers the rays see.
    LayerMask layerMask = AllLayers;

    /// Appends the readings of one group of rays to `out`.
    void Perceive(float rayLength, std::span<const float> anglesDegrees, const std::vector<std::string>& detectableTags,
                  float startOffset, float endOffset, VectorSensor& out) const;

private:
    mutable std::vector<float> readingScratch;
    mutable std::vector<Vec3> directionScratch;
    mutable std::vector<std::optional<RaycastHit>> hitScratch;
    mutable const World* seenWorld = nullptr;  // the world of seenPhysics and tagIdScratch
    mutable PhysicsWorld* seenPhysics = nullptr;
    mutable std::vector<std::string> tagNames;        // the tags of tagIdScratch
    mutable std::vector<std::uint32_t> tagIdScratch;  // their numbers in the world
};

}  // namespace starlane
