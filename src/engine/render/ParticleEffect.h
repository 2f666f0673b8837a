// A particle effect on a scene object: emits from the object's transform and is simulated in its
// own LateUpdate with the frame's game time (scaled by the time scale).
//
// Play(), Stop() (emission ends, particles live out), Clear() and IsPlaying() work the same with
// or without a renderer, so game logic that asks whether an effect is still playing behaves the
// same in headless runs. With `playOnAwake`, the effect plays each time it is enabled; a copy of
// a template made with it therefore plays at once (pickup bursts). Added to an active object it
// starts before the flag can be cleared: CreateStopped makes one that waits for Play().
//
// Deterministic: with `seed` 0 (the default) the world's render system hands out a seed in the
// order effects first wake, so the same scene gives the same particles; set a seed to fix it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Component.h"

namespace starlane {

class ParticleEffect : public Component {
public:
    ParticleEffect() = default;
    explicit ParticleEffect(const ParticleSettings& initialSettings) : emitter(initialSettings) {}
    ParticleEffect(const ParticleEffect& other) = default;

    /// A new object `name` under `parent` with an effect that waits for Play() (`playOnAwake`
    /// off, so copies of it wait too).
    static ParticleEffect& CreateStopped(World& world, const std::string& name, Transform& parent,
                                         const ParticleSettings& settings);

    /// Play whenever the component becomes enabled and active.
    bool playOnAwake = true;
    /// Seed of the particle pattern; 0 takes one from the render system at Awake.
    std::uint32_t seed = 0;

    /// Starts emitting from the start of a cycle.
    void Play() { emitter.Play(); }
    /// Stops emitting; living particles finish their lives.
    void Stop() { emitter.Stop(); }
    /// Removes every living particle at once.
    void Clear() { emitter.Clear(); }
    /// Emitting or still showing particles.
    bool IsPlaying() const { return emitter.IsPlaying(); }
    bool IsEmitting() const { return emitter.IsEmitting(); }
    std::size_t ParticleCount() const { return emitter.ParticleCount(); }

    const ParticleSettings& Settings() const { return emitter.Settings(); }
    void SetSettings(const ParticleSettings& settings) { emitter.SetSettings(settings); }
    /// The simulation, for drawing and inspection.
    const ParticleEmitter& Emitter() const { return emitter; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    ParticleEmitter emitter;
};

}  // namespace starlane
