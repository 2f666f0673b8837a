/*
 * Passes its sky to the render system at each enabling.
 */
#include "game/ui/Skybox.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace starlane {

void Skybox::OnEnable() { GetWorld().GetSystem<RenderSystem>().SetSky(skybox); }

}  // namespace starlane
