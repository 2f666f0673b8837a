// The fever aura on a ship's fever-mode child object: while the object is active the ship boosts,
// and every physics step the aura smashes each breakable obstacle within `radius` and blows every
// other loose rigid body there away (ships, missiles and gift boxes excepted). On the player's
// ship it also sets `fevermode` (rams take opponents down) and plays the boost flame.
//
// The gadget controller turns it on (object active) and off again 4 s later. Turning on a fever
// that runs already changes nothing; the first end turns it off.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class ParticleEffect;
class SpaceAgent;
class SpacePlayer;

class FeverMode : public Component {
public:
    /// Upward modifier of the aura's push.
    static constexpr float UpwardsModifier = 10.0f;

    /// Force and reach of the aura (continuous force; units).
    float explosionForce = 10000.0f;
    float radius = 100.0f;
    /// The two effects of the aura.
    Ref<ParticleEffect> feverPsOne;
    Ref<ParticleEffect> feverPsTwo;
    /// The ship this fever object belongs to.
    Ref<GameObject> spacePlayer;
    /// The ship is an opponent.
    bool agent = false;
    /// The ship's component, found when enabled: the player's, or the opponent's.
    Ref<SpacePlayer> sp;
    Ref<SpaceAgent> sa;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
};

}  // namespace starlane
