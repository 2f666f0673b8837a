// A missile: a rigid body that flies straight along world +z at `force` units per second and
// explodes on contact. Fired by the player it takes down the opponent it hits; fired for an
// opponent it explodes against opponents and pushes them, and vanishes when it reaches the
// player's ship.
//
// Life: flying (active, velocity set) -> exploded (`coll` set, held still; mesh, collider and
// trail off) -> removed 1 s later, or at once after 4 s of flight. Walls and floor ("bottom",
// "down", "left", "right"), other missiles and the player's ship never make it explode.
//
// A pool missile (`bonusLevel`, the bonus level's gun) never times out, keeps its looks when it
// explodes and goes back to its pool (inactive) instead of being removed; each enabling starts
// its flight again.
//
// Traps:
// - The launcher sets gadgetManager, fromAgent and shooter on the inactive copy, then activates it.
// - The crash of an opponent it took down runs on the missile: it stops when the missile goes.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class AudioSource;
class GadgetManager;
class ParticleEffect;
class Rigidbody;
class SpaceAgent;

class Misil : public Component {
public:
    /// Seconds of flight after which a missile (not a pool missile) is removed.
    static constexpr float FlightSeconds = 4.0f;
    /// Seconds an exploded missile stays before it is removed.
    static constexpr float RemoveSeconds = 1.0f;

    /// The missile's rigid body, looked up at creation.
    Ref<Rigidbody> rb;
    /// The explosion and the exhaust trail.
    Ref<ParticleEffect> PsExplosion;
    Ref<ParticleEffect> trail;
    /// Flight speed along world +z (units per second).
    float force = 250.0f;
    /// Force and reach of the explosion (continuous force; units).
    float explosionForce = 2000.0f;
    float radius = 30.0f;
    /// The missile has exploded; it is held still from then on.
    bool coll = false;
    /// Seconds of flight (physics time).
    float timer = 0.0f;
    /// Where a kill is reported (set by the launcher).
    Ref<GadgetManager> gadgetManager;
    /// The missile belongs to the bonus level's reusable pool.
    bool bonusLevel = false;
    /// Fired for an opponent.
    bool fromAgent = false;
    /// The ship whose gadget this is, credited with the obstacles the explosion smashes (may be unset).
    Ref<SpaceAgent> shooter;
    /// Played at the explosion (may be unset).
    Ref<AudioSource> explosionSound;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    /// Stops the missile, smashes breakable obstacles and pushes every rigid body within radius.
    void Explosion();
};

}  // namespace starlane
