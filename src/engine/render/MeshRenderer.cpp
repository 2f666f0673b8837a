/*
 * Keeps each enabled component registered with its world's RenderSystem, and unregisters it when
 * it is disabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace starlane {

void MeshRenderer::OnEnable() { GetWorld().GetSystem<RenderSystem>().Register(*this); }
void MeshRenderer::OnDisable() { GetWorld().GetSystem<RenderSystem>().Unregister(*this); }

}  // namespace starlane
