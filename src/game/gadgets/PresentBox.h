// A gift box along the track (tagged "present"): the player's ship flying through it starts the
// slot machine and takes the box; an opponent only makes its burst, and the box stays.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class GadgetManager;
class ParticleEffect;

class PresentBox : public Component {
public:
    /// Seconds a burst copy is kept before it is removed (its particles are gone by then).
    static constexpr float BurstSeconds = 2.0f;

    /// The box's own glow (template-set).
    Ref<ParticleEffect> glowParticle;
    /// Template of the burst when a ship takes the box.
    Ref<GameObject> collectParticle;
    /// The level's gadget controller, found at start.
    Ref<GadgetManager> gadgetManager;

    void Start() override;
    /// The player's ship entered the box: burst, slot machine, box removed.
    void PlayerTrigger();
    /// An opponent entered the box: only the burst.
    void AgentTrigger();

private:
    void Burst();
    bool taken = false;
};

}  // namespace starlane
