/*
 * Asks the world for a delayed destruction at each enabling.
 */
#include "game/ui/DestroyAfterSeconds.h"

#include "engine/scene/World.h"

namespace starlane {

void DestroyAfterSeconds::OnEnable() { GetWorld().Destroy(GetGameObject(), Seconds); }

}  // namespace starlane
