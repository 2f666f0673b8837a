/*
 * Resets the pull settings at start, then remembers the player-tagged object that entered the
 * trigger, a later entry replacing an earlier one.
 */
#include "game/props/DiamondCollect.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/core/Tags.h"

namespace starlane {

void DiamondCollect::Start() {
    magnetEffect = false;
    maxDistance = MaxDistanceUnits;
}

void DiamondCollect::OnTriggerEnter(Collider& other) {
    if (other.GetGameObject().CompareTag(Tags::Player)) spacePlayerObject = &other.GetGameObject();
}

}  // namespace starlane
