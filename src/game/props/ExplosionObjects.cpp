/*
 * Gives the body one impulse per enabling; the direction is not normalised, so with force 10 the
 * impulse measures 10 to about 17.3.
 */
#include "game/props/ExplosionObjects.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace starlane {

void ExplosionObjects::OnEnable() {
    rb = GetComponent<Rigidbody>();
    if (!rb) return;
    Random& random = GetWorld().GetRandom();
    const float x = random.Range(-1.0f, 1.0f);
    const float y = random.Range(-1.0f, 1.0f);
    rb->AddForce(Vec3(x, y, 1.0f) * force, ForceMode::Impulse);
}

}  // namespace starlane
