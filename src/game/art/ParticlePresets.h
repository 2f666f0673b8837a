// The race's particle effects: exhaust flames, explosions, pickup sparkles, wall sparks and
// confetti, as settings for the engine's particle emitter, and the ships' trail. Start from one
// and adjust.
#pragma once

#include "engine/render/ParticleSettings.h"
#include "engine/render/TrailRibbon.h"

namespace starlane::ParticlePresets {

/// Continuous exhaust flame; point the emitter's +z backward from the engine.
ParticleSettings Boost();
/// One-shot fireball and debris, about 6 units across.
ParticleSettings Explosion();
/// One-shot sparkle burst when a pickup is taken.
ParticleSettings Pickup();
/// Continuous sparks scraping off a wall; point +z away from the wall.
ParticleSettings DragSparks();
/// One-shot confetti shower in several colours.
ParticleSettings Celebration();

/// A ship's trail in its engines' colour: short-lived, so its length shows the ship's speed
/// (about 10 units at cruising speed) and it fades out well before it reaches the chase camera,
/// which sits 22 units behind the ship.
TrailSettings ShipTrail(const glm::vec4& engineColour = {0.4f, 0.8f, 1.0f, 1.0f});

}  // namespace starlane::ParticlePresets
