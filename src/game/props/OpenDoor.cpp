/*
 * Opens a door once a ship enters its trigger: Start fixes the target from the leaf's starting
 * position, and the entry starts a routine that eases the leaf toward it.
 */
#include "game/props/OpenDoor.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"
#include "game/core/Tags.h"

namespace starlane {

void OpenDoor::Start() {
    fuerza = 2;
    if (objectToMove) endPo = objectToMove->GetTransform().LocalPosition() + moveVector;
}

void OpenDoor::OnTriggerEnter(Collider& other) {
    GameObject& ship = other.GetGameObject();
    if (!ship.CompareTag(Tags::Player) && !ship.CompareTag(Tags::Agent)) return;
    BoxCollider* trigger = GetComponent<BoxCollider>();
    // An entry reported after the trigger went off must not start a second routine on the same
    // leaf.
    if (trigger && !trigger->Enabled()) return;
    if (trigger) trigger->SetEnabled(false);
    StartRoutine(Open());
}

Routine OpenDoor::Open() {
    for (int frame = 0; frame < OpeningFrames; ++frame) {
        if (objectToMove) {
            Transform& leaf = objectToMove->GetTransform();
            // The cap keeps a long frame from overshooting: 0.6 s times 2 gives 1.2, cut to 1,
            // which lands the leaf on endPo.
            const float share = std::min(1.0f, GetWorld().GetTime().DeltaTime() * static_cast<float>(fuerza));
            leaf.SetLocalPosition(glm::mix(leaf.LocalPosition(), endPo, share));
            if (glm::distance(leaf.LocalPosition(), endPo) < CloseEnoughUnits) objectToMove->SetActive(false);
        }
        co_await waitFrame;
    }
}

}  // namespace starlane
