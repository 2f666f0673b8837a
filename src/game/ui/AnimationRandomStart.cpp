/*
 * Restarts the object's animator at a random phase; Awake fetches the reference that Start uses,
 * and without an animator nothing happens.
 */
#include "game/ui/AnimationRandomStart.h"

#include "engine/scene/World.h"

namespace starlane {

void AnimationRandomStart::Awake() { animator = GetComponent<ui::Animator>(); }

void AnimationRandomStart::Start() {
    if (ui::Animator* target = animator.Get()) target->Play(target->DefaultState(), GetWorld().GetRandom().Value());
}

}  // namespace starlane
