#include "game/gadgets/FeverMode.h"

#include "engine/device/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/World.h"
#include "game/core/Tags.h"
#include "game/ships/Destructible.h"
#include "game/ships/SpacePlayer.h"

namespace starlane {

void FeverMode::OnEnable() {
    if (feverPsOne) feverPsOne->Play();
    if (feverPsTwo) feverPsTwo->Play();
    if (!spacePlayer) return;
    if (!agent) {
        sp = spacePlayer->GetComponent<SpacePlayer>();
        if (!sp) return;
        sp->boost = true;
        if (sp->boostParticle) sp->boostParticle->Play();
        sp->fevermode = true;
        GetWorld().GetSystem<Haptics>().Light();
    } else {
        sa = spacePlayer->GetComponent<SpaceAgent>();
        if (sa) sa->boost = true;
    }
}

void FeverMode::OnDisable() {
    if (!agent) {
        if (!sp) return;
        sp->boost = false;
        if (sp->boostParticle) sp->boostParticle->Stop();
        sp->fevermode = false;
    } else if (sa) {
        sa->boost = false;
    }
}

void FeverMode::FixedUpdate() {
    PhysicsWorld& physics = GetWorld().GetSystem<PhysicsWorld>();
    const Vec3 centre = GetTransform().Position();
    SpaceAgent* ship = agent ? static_cast<SpaceAgent*>(sa.Get()) : static_cast<SpaceAgent*>(sp.Get());
    for (Collider* collider : physics.OverlapSphere(centre, radius)) {
        if (Destructible* obstacle = collider->GetComponent<Destructible>()) obstacle->Destroy(ship);
    }
    for (Collider* collider : physics.OverlapSphere(centre, radius)) {
        Rigidbody* body = collider->AttachedRigidbody();
        if (!body) continue;
        const GameObject& object = body->GetGameObject();
        if (object.CompareTag(Tags::Player) || object.CompareTag(Tags::Misil) || object.CompareTag(Tags::Agent) ||
            object.CompareTag(Tags::Present)) {
            continue;
        }
        body->AddExplosionForce(explosionForce, centre, radius, UpwardsModifier, ForceMode::Force);
    }
}

}  // namespace starlane
