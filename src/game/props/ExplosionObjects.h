// An object flung away whenever it is enabled: an impulse of (x, y, 1) · force in world space,
// x then y drawn uniformly from [-1, 1], so it bursts forward along +z with a random sideways and
// vertical spread. Without a rigid body nothing happens.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class Rigidbody;

class ExplosionObjects : public Component {
public:
    /// The object's rigid body, looked up at each enabling.
    Ref<Rigidbody> rb;
    /// Size of the impulse (N·s per unit of the direction).
    float force = 10.0f;

    void OnEnable() override;
};

}  // namespace starlane
