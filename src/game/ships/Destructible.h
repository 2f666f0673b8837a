// A breakable obstacle: smashed by boosts, missiles and fever mode, and by any ship that hits it,
// it is replaced by its broken version.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class SpaceAgent;

class Destructible : public Component {
public:
    /// Template of the broken object that replaces this one.
    Ref<GameObject> destroyedVersion;

    /// A ship ("player" or "agent") colliding with the obstacle breaks it.
    void OnCollisionEnter(const Collision& collision) override;
    /// Puts the broken version in this obstacle's place (same parent, position and rotation)
    /// and removes the obstacle at the end of the frame. Breaking twice in a frame breaks once.
    /// `smasher`, the ship whose contact, boost, fever or missile broke it, counts it (may be null).
    void Destroy(SpaceAgent* smasher = nullptr);

private:
    bool broken = false;
};

}  // namespace starlane
