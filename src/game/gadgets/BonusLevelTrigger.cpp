/*
 * Switches off the shooter component found on the entering object, and ignores objects that have
 * none.
 */
#include "game/gadgets/BonusLevelTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/gadgets/BonusLevelShooter.h"

namespace starlane {

void BonusLevelTrigger::OnTriggerEnter(Collider& other) {
    if (BonusLevelShooter* gun = other.GetGameObject().GetComponent<BonusLevelShooter>()) gun->SetEnabled(false);
}

}  // namespace starlane
