/*
 * Flies a missile by setting its body's velocity when it is enabled, and turns contacts into a
 * kill, an explosion or a quiet removal. OnCollisionEnter sorts the contacts and sets coll before
 * it calls Explosion; FixedUpdate reads coll to hold the body still and ends flights that last too
 * long. A pool missile leaves Explosion inactive, and the next OnEnable readies it again.
 */
#include "game/gadgets/Misil.h"

#include "engine/audio/AudioSource.h"
#include "engine/device/Haptics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/World.h"
#include "game/core/Tags.h"
#include "game/gadgets/GadgetManager.h"
#include "game/ships/Destructible.h"
#include "game/ships/SpaceAgent.h"

namespace starlane {

void Misil::Awake() { rb = GetComponent<Rigidbody>(); }

void Misil::Start() { timer = 0.0f; }

// Clearing coll matters for a reused missile: left set, it would make the next FixedUpdate zero
// the velocity given here.
void Misil::OnEnable() {
    coll = false;
    if (rb) rb->SetVelocity(Vec3(0.0f, 0.0f, force));
}

void Misil::OnDisable() {
    if (rb) rb->SetVelocity(Vec3(0.0f));
}

void Misil::FixedUpdate() {
    timer += GetWorld().GetTime().FixedDeltaTime();
    if (timer > FlightSeconds && !bonusLevel) {
        GetGameObject().SetActive(false);
        GetWorld().Destroy(GetGameObject());
        return;
    }
    if (coll && rb) rb->SetVelocity(Vec3(0.0f));
}

void Misil::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject) return;
    GameObject& other = *collision.gameObject;
    const bool passes = other.CompareTag(Tags::Player) || other.CompareTag(Tags::Bottom) ||
                        other.CompareTag(Tags::Down) || other.CompareTag(Tags::Left) || other.CompareTag(Tags::Right) ||
                        other.CompareTag(Tags::Misil);
    if (!passes) {
        // A player's hit on an opponent counts once: the box collider is switched off before the
        // crash starts, so a later hit finds it disabled and reports no second kill. The explosion
        // below follows either way.
        if (!fromAgent && other.CompareTag(Tags::Agent)) {
            BoxCollider* box = other.GetComponent<BoxCollider>();
            SpaceAgent* ship = other.GetComponent<SpaceAgent>();
            if (box && box->Enabled() && ship) {
                box->SetEnabled(false);
                StartRoutine(ship->CrashAgent(ship->GetTransform().Position()));
                GetWorld().GetSystem<Haptics>().Success();
                if (gadgetManager) gadgetManager->EnemyKilled();
            }
        }
        coll = true;
        Explosion();
    }
    // The player's tag is among those that pass, so an opponent's missile is removed here without
    // an explosion.
    if (fromAgent && other.CompareTag(Tags::Player)) {
        GetGameObject().SetActive(false);
        GetWorld().Destroy(GetGameObject());
    }
}

void Misil::Explosion() {
    World& world = GetWorld();
    if (!bonusLevel) {
        for (MeshRenderer* look : GetGameObject().GetComponentsInChildren<MeshRenderer>()) look->SetEnabled(false);
        if (CapsuleCollider* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
        if (rb) rb->SetConstraints(RigidbodyConstraints::FreezeAll);
        if (trail) trail->Stop();
    }
    if (PsExplosion) PsExplosion->Play();
    if (explosionSound) explosionSound->Play();
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    const Vec3 centre = GetTransform().Position();
    for (Collider* collider : physics.OverlapSphere(centre, radius)) {
        if (Destructible* obstacle = collider->GetComponent<Destructible>()) obstacle->Destroy(shooter.Get());
    }
    // The sphere is queried afresh because smashing obstacles may have changed what lies inside
    // it. The push goes out per collider, so a body with two colliders in the result is pushed
    // twice.
    for (Collider* collider : physics.OverlapSphere(centre, radius)) {
        if (Rigidbody* body = collider->AttachedRigidbody())
            body->AddExplosionForce(explosionForce, centre, radius, 0.0f, ForceMode::Force);
    }
    if (bonusLevel) {
        GetGameObject().SetActive(false);
    } else {
        world.Destroy(GetGameObject(), RemoveSeconds);
    }
}

}  // namespace starlane
