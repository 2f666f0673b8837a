#include "game/ships/Destructible.h"

#include "engine/physics/Collision.h"
#include "engine/scene/World.h"
#include "game/core/Tags.h"
#include "game/ships/SpaceAgent.h"

namespace starlane {

void Destructible::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject) return;
    if (collision.gameObject->CompareTag(Tags::Player) || collision.gameObject->CompareTag(Tags::Agent))
        Destroy(collision.gameObject->GetComponent<SpaceAgent>());
}

void Destructible::Destroy(SpaceAgent* smasher) {
    // The obstacle stays until the end of the frame; a second smash in the meantime (two boosts,
    // a boost and a missile) must not leave two broken copies.
    if (broken) return;
    broken = true;
    if (smasher) ++smasher->smashed;
    World& world = GetWorld();
    Transform& transform = GetTransform();
    if (destroyedVersion) {
        world.Instantiate(*destroyedVersion, transform.Position(), transform.Rotation(), transform.Parent());
    }
    world.Destroy(GetGameObject());
}

}  // namespace starlane
