/*
 * Filters trigger entries by tag and restarts nothing else: a Player or Agent collider plays
 * psFinishLine, if set.
 */
#include "game/race/ParticleTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"
#include "game/core/Tags.h"

namespace starlane {

void ParticleTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(Tags::Player) && !other.CompareTag(Tags::Agent)) return;
    if (ParticleEffect* effect = psFinishLine.Get()) effect->Play();
}

}  // namespace starlane
