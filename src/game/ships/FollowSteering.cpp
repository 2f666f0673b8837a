#include "game/ships/FollowSteering.h"

#include "engine/scene/World.h"
#include "game/race/SpaceArea.h"
#include "game/ships/SpaceAgent.h"

namespace starlane {

void FollowSteering::Steer(SpaceAgent& ship, std::span<float> actions) {
    if (actions.size() < 2) return;
    // In world space: the ship drifts along world x and y whatever its bank.
    Vec3 local = ship.VectorToNextCheckpoint();
    Vec3 offset = ship.GetTransform().Rotation() * local;
    actions[0] = Math::Clamp(offset.y / FullPitchOffset, -1.0f, 1.0f);
    actions[1] = Math::Clamp(offset.x / FullYawOffset, -1.0f, 1.0f);
}

}  // namespace starlane
