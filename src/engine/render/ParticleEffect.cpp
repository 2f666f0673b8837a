/*
 * Ties a ParticleEmitter to the component's life: waking seeds it, enabling registers it for
 * drawing and may start it, and each LateUpdate advances it with the object's current matrix.
 */
#include "engine/render/ParticleEffect.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace starlane {

ParticleEffect& ParticleEffect::CreateStopped(World& world, const std::string& name, Transform& parent,
                                              const ParticleSettings& settings) {
    GameObject& object = world.CreateObject(name, &parent);
    object.SetActive(false);  // an effect added to an active object plays at once
    ParticleEffect& effect = object.AddComponent<ParticleEffect>(settings);
    effect.playOnAwake = false;
    object.SetActive(true);
    return effect;
}

void ParticleEffect::Awake() {
    // The seed taken is stored, so waking again would reuse it.
    if (seed == 0) seed = GetWorld().GetSystem<RenderSystem>().NextEffectSeed();
    emitter.Reseed(seed);
}

void ParticleEffect::OnEnable() {
    GetWorld().GetSystem<RenderSystem>().Register(*this);
    if (playOnAwake) emitter.Play();
}

// The emitter is neither stopped nor cleared here, so its particles and cycle position are kept.
void ParticleEffect::OnDisable() { GetWorld().GetSystem<RenderSystem>().Unregister(*this); }

void ParticleEffect::LateUpdate() {
    emitter.Update(GetWorld().GetTime().DeltaTime(), GetTransform().LocalToWorldMatrix());
}

}  // namespace starlane
