/*
 * Fills in settings for the race's particle effects and ship trail. Each function starts from a
 * default-constructed settings object, overrides what its effect needs and returns it by value, so
 * a caller can adjust its copy freely. Fields left unset keep the engine's defaults, so a change
 * of those defaults also changes these effects. Every end colour has zero alpha, so particles and
 * trail fade out rather than vanish.
 */
#include "game/art/ParticlePresets.h"

namespace starlane::ParticlePresets {

ParticleSettings Boost() {
    ParticleSettings s;
    s.ratePerSecond = 120.0f;
    s.lifetimeMinSeconds = 0.15f;
    s.lifetimeMaxSeconds = 0.35f;
    s.speedMin = 8.0f;
    s.speedMax = 14.0f;
    s.coneAngleDegrees = 8.0f;
    s.shapeRadius = 0.2f;
    s.startSize = 0.7f;
    s.endSize = 0.15f;
    s.startColour = {1.0f, 0.8f, 0.3f, 1.0f};
    s.endColour = {1.0f, 0.15f, 0.05f, 0.0f};
    // At most about 120 x 0.35 = 42 particles live at once, well within this cap.
    s.maxParticles = 96;
    return s;
}

ParticleSettings Explosion() {
    ParticleSettings s;
    s.looping = false;
    s.durationSeconds = 0.1f;
    // With no steady rate, the burst is the only source of particles. It must stay within
    // maxParticles, here 90 of 120.
    s.ratePerSecond = 0.0f;
    s.burstCount = 90;
    s.shape = EmitterShape::Sphere;
    s.shapeRadius = 0.5f;
    s.lifetimeMinSeconds = 0.5f;
    s.lifetimeMaxSeconds = 1.2f;
    s.speedMin = 3.0f;
    s.speedMax = 12.0f;
    // Without drag the fastest particle could travel 12 x 1.2 = 14.4 units; this keeps the blast
    // compact.
    s.drag = 1.5f;
    s.startSize = 1.6f;
    s.endSize = 0.3f;
    s.startColour = {1.0f, 0.7f, 0.2f, 1.0f};
    s.endColour = {0.4f, 0.1f, 0.05f, 0.0f};
    s.maxParticles = 120;
    return s;
}

ParticleSettings Pickup() {
    ParticleSettings s;
    s.looping = false;
    s.durationSeconds = 0.1f;
    s.ratePerSecond = 0.0f;
    s.burstCount = 30;
    s.shape = EmitterShape::Sphere;
    s.shapeRadius = 0.3f;
    s.lifetimeMinSeconds = 0.3f;
    s.lifetimeMaxSeconds = 0.6f;
    s.speedMin = 2.0f;
    s.speedMax = 5.0f;
    s.drag = 2.0f;
    s.startSize = 0.35f;
    s.endSize = 0.05f;
    s.startColour = {0.5f, 1.0f, 1.0f, 1.0f};
    s.endColour = {0.2f, 0.4f, 1.0f, 0.0f};
    s.maxParticles = 40;
    return s;
}

ParticleSettings DragSparks() {
    ParticleSettings s;
    s.ratePerSecond = 80.0f;
    s.lifetimeMinSeconds = 0.2f;
    s.lifetimeMaxSeconds = 0.45f;
    s.speedMin = 4.0f;
    s.speedMax = 9.0f;
    s.coneAngleDegrees = 35.0f;
    // Over the longest life of 0.45 s this pulls a spark down by about 2 units, enough to bend its
    // path.
    s.gravity = {0.0f, -20.0f, 0.0f};
    s.startSize = 0.18f;
    s.endSize = 0.05f;
    s.startColour = {1.0f, 0.95f, 0.6f, 1.0f};
    s.endColour = {1.0f, 0.4f, 0.1f, 0.0f};
    s.maxParticles = 64;
    return s;
}

ParticleSettings Celebration() {
    ParticleSettings s;
    s.looping = false;
    s.durationSeconds = 0.1f;
    s.ratePerSecond = 0.0f;
    s.burstCount = 120;
    s.coneAngleDegrees = 40.0f;
    s.shapeRadius = 0.5f;
    s.lifetimeMinSeconds = 1.0f;
    s.lifetimeMaxSeconds = 2.0f;
    s.speedMin = 6.0f;
    s.speedMax = 12.0f;
    s.gravity = {0.0f, -6.0f, 0.0f};
    s.drag = 0.8f;
    s.startSize = 0.3f;
    s.endSize = 0.25f;
    // Supplies the several start colours, so no single startColour is set.
    s.palette = {{1.0f, 0.2f, 0.2f, 1.0f},
                 {1.0f, 0.85f, 0.1f, 1.0f},
                 {0.2f, 0.9f, 0.3f, 1.0f},
                 {0.2f, 0.5f, 1.0f, 1.0f},
                 {0.9f, 0.3f, 0.9f, 1.0f}};
    s.endColour = {1.0f, 1.0f, 1.0f, 0.0f};
    // Additive blending would brighten overlapping pieces toward white and lose their colours.
    s.blend = BlendMode::Alpha;
    s.maxParticles = 150;
    return s;
}

TrailSettings ShipTrail(const glm::vec4& engineColour) {
    TrailSettings s;
    s.lifetimeSeconds = 0.1f;
    s.minVertexDistance = 0.5f;
    s.startWidth = 0.6f;
    s.endWidth = 0.0f;
    // Takes only the colour's red, green and blue; the caller's alpha is ignored in favour of 0.75
    // here and 0 at the end.
    s.startColour = glm::vec4(glm::vec3(engineColour), 0.75f);
    s.endColour = glm::vec4(glm::vec3(engineColour), 0.0f);
    s.blend = BlendMode::Additive;
    // A trail of 10 units with a point every 0.5 needs about 20 points; 64 leaves room for some 32
    // units.
    s.maxPoints = 64;
    return s;
}

}  // namespace starlane::ParticlePresets
