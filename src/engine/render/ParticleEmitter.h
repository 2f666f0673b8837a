// A particle effect: emits, moves and ages billboard particles on the CPU.
//
// Deterministic: the same settings, seed and sequence of Update() calls give the same particles
// on every run and machine. Call Update() once per frame with the frame time and the emitter's
// current world transform; the renderer only reads the result (RenderQueue::AddParticles).
//
// Play() starts emitting (again from the start of a cycle); Stop() only stops emitting, so the
// particles already out finish their lives; Clear() removes them at once. IsPlaying() stays
// true until the last particle has died, IsEmitting() only while new ones come out.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ParticleSettings.h"
#include "engine/render/Pcg32.h"

namespace starlane {

struct Particle {
    /// In world space, or in emitter space when the settings are not worldSpace.
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    /// Time lived so far and its whole life (unit: s).
    float ageSeconds = 0.0f;
    float lifetimeSeconds = 1.0f;
    glm::vec4 birthColour{1.0f};

    /// 0 at birth, 1 at death.
    float LifeFraction() const { return ageSeconds / lifetimeSeconds; }
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(const ParticleSettings& settings = {}, std::uint32_t seed = 1);

    /// Starts emitting from the start of a cycle (the burst comes at the next Update).
    void Play();
    /// Stops emitting; living particles go on until their lifetime ends.
    void Stop();
    /// Removes every living particle; emission state is unchanged.
    void Clear();
    /// Restarts the random sequence; with Clear() and Play() the effect then repeats exactly.
    void Reseed(std::uint32_t seed);

    /// Advances by one frame (unit: s, >= 0) with the emitter at this world transform.
    void Update(float deltaSeconds, const glm::mat4& emitterToWorld);

    /// Emitting, or still showing particles.
    bool IsPlaying() const { return emitting || !particles.empty(); }
    /// New particles are coming out.
    bool IsEmitting() const { return emitting; }
    std::size_t ParticleCount() const { return particles.size(); }
    const std::vector<Particle>& Particles() const { return particles; }
    /// Transform passed to the last Update (places local-space particles).
    const glm::mat4& EmitterToWorld() const { return emitterToWorld; }

    const ParticleSettings& Settings() const { return settings; }
    /// Replaces the settings; living particles keep their state.
    void SetSettings(const ParticleSettings& newSettings) { settings = newSettings; }

    /// Size and colour of a particle at its current age, as drawn.
    float SizeOf(const Particle& particle) const;
    glm::vec4 ColourOf(const Particle& particle) const;

private:
    void Emit(int count, const glm::mat4& transform);

    ParticleSettings settings;
    Pcg32 random;
    std::vector<Particle> particles;
    glm::mat4 emitterToWorld{1.0f};
    bool emitting = false;
    bool burstPending = false;
    float cycleSeconds = 0.0f;
    float emitCarry = 0.0f;
};

}  // namespace starlane
