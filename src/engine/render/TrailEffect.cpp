/*
 * Keeps the trail registered with the RenderSystem only while enabled, and moves its ribbon on in
 * LateUpdate, from the transform's position at that point.
 */
#include "engine/render/TrailEffect.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace starlane {

void TrailEffect::OnEnable() { GetWorld().GetSystem<RenderSystem>().Register(*this); }
void TrailEffect::OnDisable() { GetWorld().GetSystem<RenderSystem>().Unregister(*this); }

void TrailEffect::LateUpdate() { ribbon.Update(GetWorld().GetTime().DeltaTime(), GetTransform().Position()); }

}  // namespace starlane
