/*
 * Plays each particle preset at a fixed 60 steps per second and follows it from the first
 * particles to an empty emitter. Looping effects are stopped by hand, while one-shot effects are
 * run past their duration; from there both must drain within the longest particle lifetime.
 */
#include "game/art/ParticlePresets.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/render/ParticleEmitter.h"

namespace starlane {
namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;

void Advance(ParticleEmitter& effect, int frames) {
    for (int i = 0; i < frames; ++i) effect.Update(FrameSeconds, glm::mat4(1.0f));
}

// Every effect of the race shows at once when played and is gone one lifetime after it stops;
// the one-shot effects stop emitting after their cycle by themselves.
TEST(ParticlePresets, EveryEffectShowsAndEmptiesAfterItsLongestLifetime) {
    struct Case {
        const char* name;
        ParticleSettings settings;
    };
    const Case cases[] = {{"boost", ParticlePresets::Boost()},
                          {"explosion", ParticlePresets::Explosion()},
                          {"pickup", ParticlePresets::Pickup()},
                          {"drag sparks", ParticlePresets::DragSparks()},
                          {"celebration", ParticlePresets::Celebration()}};
    for (const Case& c : cases) {
        ParticleEmitter effect(c.settings, 42);
        effect.Play();
        Advance(effect, 6);
        ASSERT_GT(effect.ParticleCount(), 0u) << c.name;
        if (c.settings.looping) {
            EXPECT_TRUE(effect.IsEmitting()) << c.name;
            effect.Stop();
        } else {
            // The cast cuts off the fraction, and the division may land just below a whole number,
            // so one more frame makes sure that the cycle is over.
            Advance(effect, static_cast<int>(c.settings.durationSeconds / FrameSeconds) + 1);
        }
        EXPECT_FALSE(effect.IsEmitting()) << c.name;
        // A particle born in the last emitting frame may live for the maximum lifetime, so the
        // wait is measured from the stop.
        const int lifetimeFrames = static_cast<int>(c.settings.lifetimeMaxSeconds / FrameSeconds) + 1;
        Advance(effect, lifetimeFrames);
        EXPECT_EQ(effect.ParticleCount(), 0u) << c.name;
        EXPECT_FALSE(effect.IsPlaying()) << c.name;
    }
}

}  // namespace
}  // namespace starlane
