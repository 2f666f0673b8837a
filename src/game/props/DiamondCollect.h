// A diamond pickup's memory of the player's ship: the object of the first collider tagged
// "player" to enter its trigger. The pull toward the ship is not done here (the ship's magnet
// takes diamonds as it flies through them); maxDistance and maxLerpTime are kept for it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class GameObject;

class DiamondCollect : public Component {
public:
    /// Reach of a pull toward the ship (units), 200 at start.
    static constexpr float MaxDistanceUnits = 200.0f;

    /// The player's ship once it has come near.
    Ref<GameObject> spacePlayerObject;
    float maxDistance = MaxDistanceUnits;
    /// Cleared at start.
    bool magnetEffect = false;
    /// Longest pull (seconds).
    float maxLerpTime = 3.0f;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace starlane
