// A door's trigger: the first ship (tagged "player" or "agent") to enter it disables the trigger
// (the door opens once) and starts the opening routine, 60 frames that each move the door leaf a
// share Δt · fuerza (at most all) of its remaining way to endPo, in its parent's frame. A leaf
// that comes within 1 unit of endPo goes inactive.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace starlane {

class GameObject;

class OpenDoor : public Component {
public:
    /// Frames of the opening routine.
    static constexpr int OpeningFrames = 60;
    /// A leaf closer than this to endPo (units) goes inactive.
    static constexpr float CloseEnoughUnits = 1.0f;

    /// The door leaf.
    Ref<GameObject> objectToMove;
    /// How far the leaf moves, in its parent's frame (units).
    Vec3 moveVector{0.0f};
    /// The open position (local), set at start.
    Vec3 endPo{0.0f};
    /// Shared wait, made at construction.
    WaitForEndOfFrame waitFrame;
    /// Speed factor of the opening, 2 at start.
    int fuerza = 2;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    /// The opening routine.
    Routine Open();
};

}  // namespace starlane
