// The finish line's sparks: plays its effect when a ship (the player's or an opponent) enters the
// trigger volume of its object. Other objects pass without effect.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class ParticleEffect;

class ParticleTrigger : public Component {
public:
    /// The effect to play (scene).
    Ref<ParticleEffect> psFinishLine;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace starlane
