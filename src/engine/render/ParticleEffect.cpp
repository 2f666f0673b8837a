#include "engine/render/ParticleEffect.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace starlane {

void ParticleEffect::Awake() {
    if (seed == 0) seed = GetWorld().GetSystem<RenderSystem>().NextEffectSeed();
    emitter.Reseed(seed);
}

void ParticleEffect::OnEnable() {
    GetWorld().GetSystem<RenderSystem>().Register(*this);
    if (playOnAwake) emitter.Play();
}

void ParticleEffect::OnDisable() { GetWorld().GetSystem<RenderSystem>().Unregister(*this); }

void ParticleEffect::LateUpdate() {
    emitter.Update(GetWorld().GetTime().DeltaTime(), GetTransform().LocalToWorldMatrix());
}

}  // namespace starlane
