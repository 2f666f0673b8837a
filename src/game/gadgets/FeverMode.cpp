/*
 * Ties a ship's boost to the active state of this object: enabling looks up the ship and sets its
 * flags, and disabling clears them on the same stored ship.
 */
#include "game/gadgets/FeverMode.h"

#include "engine/device/Haptics.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/World.h"
#include "game/ships/SpacePlayer.h"

namespace starlane {

void FeverMode::OnEnable() {
    if (feverPsOne) feverPsOne->Play();
    if (feverPsTwo) feverPsTwo->Play();
    if (!spacePlayer) return;
    // Opponents get only the boost flag; the flame, the fevermode flag and the haptic belong to
    // the player.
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
    // Both are cast to the shared base type; the result is null if OnEnable found no ship.
    SpaceAgent* ship = agent ? static_cast<SpaceAgent*>(sa.Get()) : static_cast<SpaceAgent*>(sp.Get());
    SpaceAgent::SmashAndBlowAway(GetWorld(), GetTransform().Position(), radius, explosionForce, UpwardsModifier, ship);
}

}  // namespace starlane
