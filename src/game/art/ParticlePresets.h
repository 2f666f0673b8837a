// The race's particle effects: exhaust flames, explosions, pickup sparkles, wall sparks and
// confetti, as settings for the engine's particle emitter. Start from one and adjust.
#pragma once

#include "engine/render/ParticleSettings.h"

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

}  // namespace starlane::ParticlePresets
