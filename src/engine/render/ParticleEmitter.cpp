/*
 * Simulates particles on the CPU: each Update first ages, moves and removes the living ones, then
 * emits new ones for the time the frame covers. Play and Stop just set flags and counters that the
 * next Update acts on, because the transform arrives there. Random draws happen in a fixed order,
 * so the same seed, settings and frame times repeat the same particles.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace starlane {

namespace {
// Frame times such as 1/60 s do not add up exactly in floats; without slack, a 1 s cycle run in
// 60 frames would end one frame late and emit one particle too few.
constexpr float TimeSlackSeconds = 1e-5f;
// At 10 per second and 60 frames per second, six frames should add up to 1; a sum of 0.9995 still
// counts as one particle, and the carry goes slightly negative to make up for it.
constexpr float CountSlack = 1e-3f;
}  // namespace

ParticleEmitter::ParticleEmitter(const ParticleSettings& initialSettings, std::uint32_t seed)
    : settings(initialSettings), random(seed) {}

// Restarts the cycle but keeps the particles already out.
void ParticleEmitter::Play() {
    emitting = true;
    burstPending = true;
    cycleSeconds = 0.0f;
    emitCarry = 0.0f;
}

// Dropping the pending burst means that Play followed by Stop before an Update emits nothing.
void ParticleEmitter::Stop() {
    emitting = false;
    burstPending = false;
}

// Leaves the emitting state alone, so a running effect goes on making new particles.
void ParticleEmitter::Clear() { particles.clear(); }

void ParticleEmitter::Reseed(std::uint32_t seed) { random.Seed(seed); }

void ParticleEmitter::Update(float deltaSeconds, const glm::mat4& transform) {
    assert(deltaSeconds >= 0.0f && "Frame time cannot be negative");
    assert(settings.durationSeconds > 0.0f && "Give the effect a cycle longer than 0 s");
    emitterToWorld = transform;
    const float dt = std::max(deltaSeconds, 0.0f);

    // Age and move what is out; the dead leave (order kept so runs repeat exactly).
    const float keep = std::max(0.0f, 1.0f - settings.drag * dt);
    std::size_t alive = 0;
    for (Particle& p : particles) {
        p.ageSeconds += dt;
        if (p.ageSeconds >= p.lifetimeSeconds) continue;
        // With drag 2 and dt 0.1, keep is 0.8. The floor at 0 makes heavy drag or a long frame
        // halt the particle instead of reversing it.
        p.velocity = (p.velocity + settings.gravity * dt) * keep;
        p.position += p.velocity * dt;
        // Survivors slide down over the dead: if the second of three dies, the third moves to slot
        // 1 and the resize keeps two.
        particles[alive++] = p;
    }
    particles.resize(alive);

    if (!emitting) return;
    // Done outside the time loop, so the burst appears even in a frame of 0 s.
    if (burstPending) {
        Emit(settings.burstCount, transform);
        burstPending = false;
    }
    // Continuous emission over the part of the cycle this frame covers.
    float remaining = dt;
    // A frame may cross cycle ends. With a looping 1 s cycle at 0.9 and dt 0.25, the first step is
    // 0.1, the cycle restarts with a burst, and the next step covers the remaining 0.15.
    while (emitting && remaining > 0.0f) {
        // Clamped so that settings changed mid-cycle cannot make the step negative.
        const float step = std::clamp(settings.durationSeconds - cycleSeconds, 0.0f, remaining);
        emitCarry += settings.ratePerSecond * step;
        const int count = static_cast<int>(emitCarry + CountSlack);
        emitCarry -= static_cast<float>(count);
        Emit(count, transform);
        cycleSeconds += step;
        remaining -= step;
        if (cycleSeconds >= settings.durationSeconds - TimeSlackSeconds) {
            if (settings.looping) {
                cycleSeconds = 0.0f;
                Emit(settings.burstCount, transform);
            } else {
                emitting = false;
            }
        }
    }
}

void ParticleEmitter::Emit(int count, const glm::mat4& transform) {
    // A negative maximum becomes 0 first; cast directly, it would turn into a huge limit.
    const std::size_t limit = static_cast<std::size_t>(std::max(settings.maxParticles, 0));
    const glm::mat3 rotation(transform);
    // Particles beyond the limit are dropped, not saved for later.
    for (int i = 0; i < count && particles.size() < limit; ++i) {
        Particle p;
        glm::vec3 origin(0.0f);
        glm::vec3 direction(0.0f, 0.0f, 1.0f);
        switch (settings.shape) {
            case EmitterShape::Point:
                direction = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
                break;
            case EmitterShape::Sphere: {
                direction = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
                origin = direction * settings.shapeRadius;
                break;
            }
            case EmitterShape::Cone: {
                const float spin = random.Range(0.0f, glm::two_pi<float>());
                const float cosMax = std::cos(glm::radians(settings.coneAngleDegrees));
                // Drawing the cosine evenly, not the angle, spreads directions evenly over the
                // cone's cap instead of crowding them at the axis.
                const float cosAngle = random.Range(cosMax, 1.0f);
                const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
                direction = {std::cos(spin) * sinAngle, std::sin(spin) * sinAngle, cosAngle};
                // The square root evens out the density over the disc: a draw of 0.25 lands at
                // half the radius, which encloses a quarter of the area.
                const float r = settings.shapeRadius * std::sqrt(random.Unit());
                origin = {std::cos(spin) * r, std::sin(spin) * r, 0.0f};
                break;
            }
        }
        const float length = glm::length(direction);
        // A direction too short to normalise falls back to +Z, which avoids dividing by zero.
        direction = length > 1e-4f ? direction / length : glm::vec3(0.0f, 0.0f, 1.0f);
        const float speed = random.Range(settings.speedMin, settings.speedMax);
        p.lifetimeSeconds = std::max(1e-3f, random.Range(settings.lifetimeMinSeconds, settings.lifetimeMaxSeconds));
        p.birthColour = settings.startColour;
        // The palette replaces startColour. It uses up a random number, so filling or emptying it
        // changes the particles that follow.
        if (!settings.palette.empty()) p.birthColour = settings.palette[random.Next() % settings.palette.size()];
        // World-space particles are placed once and no longer follow the emitter; the others stay
        // in its local space, where gravity then acts along its axes.
        if (settings.worldSpace) {
            p.position = glm::vec3(transform * glm::vec4(origin, 1.0f));
            p.velocity = rotation * direction * speed;
        } else {
            p.position = origin;
            p.velocity = direction * speed;
        }
        particles.push_back(p);
    }
}

float ParticleEmitter::SizeOf(const Particle& particle) const {
    // From size 2 to 0, a particle a quarter through its life has size 1.5.
    return glm::mix(settings.startSize, settings.endSize, glm::clamp(particle.LifeFraction(), 0.0f, 1.0f));
}

glm::vec4 ParticleEmitter::ColourOf(const Particle& particle) const {
    return glm::mix(particle.birthColour, settings.endColour, glm::clamp(particle.LifeFraction(), 0.0f, 1.0f));
}

}  // namespace starlane
