// What a particle effect emits and how its particles move and fade. Plain data with defaults.
//
// Emission: `burstCount` particles at once when a cycle starts, plus `ratePerSecond` spread over
// the cycle's `durationSeconds`. A looping effect starts a new cycle when one ends; a one-shot
// effect stops emitting after one cycle and is done when its last particle dies.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"

namespace starlane {

enum class EmitterShape {
    Point,   // every particle starts at the emitter
    Sphere,  // starts inside a ball of `shapeRadius`, flies outward in any direction
    Cone,    // starts inside a disc of `shapeRadius`, flies along the emitter's +z within `coneAngleDegrees`
};

struct ParticleSettings {
    /// Length of one emission cycle (unit: s, > 0).
    float durationSeconds = 1.0f;
    /// Whether cycles repeat until Stop().
    bool looping = true;
    /// Particles per second during a cycle (>= 0).
    float ratePerSecond = 20.0f;
    /// Particles at the start of each cycle (>= 0).
    int burstCount = 0;
    /// Life of one particle, drawn uniformly in [min, max] (unit: s, > 0).
    float lifetimeMinSeconds = 0.5f;
    float lifetimeMaxSeconds = 1.0f;
    /// Start speed drawn uniformly in [min, max] (unit: world units per s).
    float speedMin = 1.0f;
    float speedMax = 2.0f;
    EmitterShape shape = EmitterShape::Cone;
    /// Half-angle of the cone (unit: degrees, 0..180).
    float coneAngleDegrees = 20.0f;
    /// Radius of the sphere or the cone's base disc (unit: world units, >= 0).
    float shapeRadius = 0.0f;
    /// Constant acceleration in world space (unit: world units per s^2).
    glm::vec3 gravity{0.0f};
    /// Fraction of speed lost per second (0 = none; 2 = roughly gone after half a second).
    float drag = 0.0f;
    /// Billboard size at birth and at death (unit: world units).
    float startSize = 0.5f;
    float endSize = 0.1f;
    /// Colour at birth (if `palette` is empty) and at death; alpha fades with it.
    glm::vec4 startColour{1.0f};
    glm::vec4 endColour{1.0f, 1.0f, 1.0f, 0.0f};
    /// When not empty, each particle's birth colour is picked from here (confetti).
    std::vector<glm::vec4> palette;
    /// Alpha or Additive; Opaque is drawn as Alpha.
    BlendMode blend = BlendMode::Additive;
    /// Living particles at most; emission beyond this is dropped (> 0).
    int maxParticles = 256;
    /// True: particles stay where they were emitted when the emitter moves (exhaust, sparks).
    /// False: they ride along with the emitter (a glow around a pickup).
    bool worldSpace = true;
};

}  // namespace starlane
