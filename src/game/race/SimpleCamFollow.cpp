/*
 * Places its object at the target's position plus the offset, leaving its own rotation alone.
 */
#include "game/race/SimpleCamFollow.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace starlane {

void SimpleCamFollow::LateUpdate() {
    if (GameObject* target = player.Get()) GetTransform().SetPosition(target->GetTransform().Position() + offset);
}

}  // namespace starlane
