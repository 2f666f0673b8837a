/*
 * Drives the particle emitter directly, with no world or renderer. Settings and a seed go in at
 * construction, Play starts the emission, and each Update advances time under the emitter's
 * current transform. Emitting and playing are separate states: after Stop or the end of a one-shot
 * cycle nothing new is born, but the effect counts as playing until its last particle dies. Fixed
 * steps of 1/60 s make counts and positions repeatable.
 */
#include "engine/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/TestParticles.h"

namespace starlane {
namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
const glm::mat4 Identity(1.0f);

// The transform is passed on each step because the emitter keeps no object of its own to ask for
// its place.
void Advance(ParticleEmitter& effect, int frames, const glm::mat4& transform = Identity) {
    for (int i = 0; i < frames; ++i) effect.Update(FrameSeconds, transform);
}

TEST(ParticleEmitter, StoppedEffectEmptiesAfterTheLongestLifetime) {
    struct Case {
        const char* name;
        ParticleSettings settings;
    };
    ParticleSettings falling = testing::Stream();
    falling.coneAngleDegrees = 35.0f;
    falling.gravity = {0.0f, -20.0f, 0.0f};
    const Case cases[] = {{"stream", testing::Stream()},
                          {"falling stream", falling},
                          {"burst", testing::Burst()},
                          {"confetti", testing::Confetti()}};
    for (const Case& c : cases) {
        ParticleEmitter effect(c.settings, 42);
        effect.Play();
        // Six frames are 0.1 s, enough for particles to be out before Stop; the check that follows
        // keeps the rest from passing on an empty effect.
        Advance(effect, 6);
        ASSERT_GT(effect.ParticleCount(), 0u) << c.name;
        effect.Stop();
        EXPECT_FALSE(effect.IsEmitting()) << c.name;
        EXPECT_TRUE(effect.IsPlaying()) << c.name << ": particles already out live on";
        const std::size_t atStop = effect.ParticleCount();
        Advance(effect, 1);
        // Not an equality, since particles may also reach the end of their life in this frame.
        EXPECT_LE(effect.ParticleCount(), atStop) << c.name << ": nothing new after Stop";
        // The cast drops the fraction, so one frame is added to get past the longest life: 0.51 s
        // is 30.6 frames, giving 30 + 1.
        const int lifetimeFrames = static_cast<int>(c.settings.lifetimeMaxSeconds / FrameSeconds) + 1;
        Advance(effect, lifetimeFrames);
        EXPECT_EQ(effect.ParticleCount(), 0u) << c.name;
        EXPECT_FALSE(effect.IsPlaying()) << c.name;
    }
}

TEST(ParticleEmitter, SameSeedAndFramesGiveTheSameParticles) {
    const glm::mat4 moving = glm::translate(Identity, {1.0f, 2.0f, 3.0f});
    // The same settings with seeds 7, 7 and 8: the first two must agree, the third must not.
    ParticleEmitter a(testing::Burst(), 7), b(testing::Burst(), 7);
    ParticleEmitter other(testing::Burst(), 8);
    for (ParticleEmitter* effect : {&a, &b, &other}) {
        effect->Play();
        Advance(*effect, 20, moving);
    }
    ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
    ASSERT_GT(a.ParticleCount(), 0u);
    bool differs = false;
    for (std::size_t i = 0; i < a.ParticleCount(); ++i) {
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
        EXPECT_EQ(a.Particles()[i].lifetimeSeconds, b.Particles()[i].lifetimeSeconds);
        // Compares just the indices both emitters have; one differing position is enough.
        if (i < other.ParticleCount() && other.Particles()[i].position != a.Particles()[i].position) differs = true;
    }
    EXPECT_TRUE(differs) << "another seed must scatter the particles differently";

    // Reseeding and replaying repeats the run exactly.
    a.Clear();
    // The old particles are cleared and the random sequence is set back before Play, so the replay
    // starts from the same state as a new emitter with seed 7.
    a.Reseed(7);
    a.Play();
    Advance(a, 20, moving);
    ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
    for (std::size_t i = 0; i < a.ParticleCount(); ++i) EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
}

TEST(ParticleEmitter, EmitsItsBurstAndRateExactly) {
    ParticleSettings settings;
    settings.burstCount = 10;
    settings.ratePerSecond = 30.0f;
    settings.durationSeconds = 1.0f;
    // A life of 10 s outlasts the test and the limit of 1000 is never reached, so the count equals
    // the number emitted.
    settings.lifetimeMinSeconds = settings.lifetimeMaxSeconds = 10.0f;
    settings.maxParticles = 1000;
    ParticleEmitter effect(settings, 1);
    EXPECT_FALSE(effect.IsPlaying()) << "an effect waits for Play()";
    // Updates before Play must not build up time or emission that would come out later.
    Advance(effect, 10);
    EXPECT_EQ(effect.ParticleCount(), 0u);
    effect.Play();
    Advance(effect, 30);  // half a cycle
    // Half a second at 30 per second adds 15 to the burst of 10; fractions of half a particle per
    // frame have to be carried over, or nothing would be emitted.
    EXPECT_EQ(effect.ParticleCount(), 10u + 15u);
    Advance(effect, 30);  // the cycle ends and a looping effect bursts again
    EXPECT_EQ(effect.ParticleCount(), 10u + 30u + 10u);
}

TEST(ParticleEmitter, OneShotEffectStopsEmittingAfterOneCycle) {
    ParticleSettings settings = testing::Burst();
    ParticleEmitter effect(settings, 3);
    effect.Play();
    Advance(effect, 1);
    // The whole burst comes out in the first update after Play.
    EXPECT_EQ(effect.ParticleCount(), static_cast<std::size_t>(settings.burstCount));
    Advance(effect, 10);
    EXPECT_FALSE(effect.IsEmitting());
    Advance(effect, 60);
    EXPECT_FALSE(effect.IsPlaying());
    effect.Play();  // a finished effect plays again
    Advance(effect, 1);
    EXPECT_EQ(effect.ParticleCount(), static_cast<std::size_t>(settings.burstCount));
}

TEST(ParticleEmitter, NeverHoldsMoreThanItsLimit) {
    ParticleSettings settings;
    // The burst alone is ten times the limit, and the rate keeps pushing for half a second.
    // Nothing dies within 5 s, so the count is exactly 50.
    settings.burstCount = 500;
    settings.ratePerSecond = 1000.0f;
    settings.maxParticles = 50;
    settings.lifetimeMinSeconds = settings.lifetimeMaxSeconds = 5.0f;
    ParticleEmitter effect(settings, 1);
    effect.Play();
    Advance(effect, 30);
    EXPECT_EQ(effect.ParticleCount(), 50u);
}

TEST(ParticleEmitter, ConeEmitsAlongTheEmitterForwardAndClearRemovesAll) {
    ParticleSettings settings;
    settings.coneAngleDegrees = 10.0f;
    settings.burstCount = 50;
    // Without gravity the velocity keeps the direction it was emitted in.
    settings.gravity = glm::vec3(0.0f);
    ParticleEmitter effect(settings, 5);
    // Turned so that its +z points along world +x.
    const glm::mat4 turned = glm::rotate(Identity, glm::radians(90.0f), {0.0f, 1.0f, 0.0f});
    effect.Play();
    Advance(effect, 1, turned);
    ASSERT_GT(effect.ParticleCount(), 0u);
    for (const Particle& p : effect.Particles()) {
        // The cosine of the angle to +x must exceed that of 10.5 degrees, about 0.983; the extra
        // half degree allows for rounding.
        EXPECT_GT(glm::normalize(p.velocity).x, std::cos(glm::radians(10.5f)));
    }
    effect.Clear();
    EXPECT_EQ(effect.ParticleCount(), 0u);
    EXPECT_TRUE(effect.IsEmitting()) << "Clear() removes particles, not the emission";
}

TEST(ParticleEmitter, SizeAndColourFollowAge) {
    ParticleSettings settings;
    settings.startSize = 2.0f;
    settings.endSize = 0.0f;
    settings.startColour = {1, 0, 0, 1};
    settings.endColour = {0, 0, 1, 0};
    ParticleEmitter effect(settings, 1);
    Particle p;
    p.lifetimeSeconds = 2.0f;
    p.birthColour = settings.startColour;
    // An age of 0.5 s out of 2 s is a quarter of the life, so size goes from 2 to 1.5 and each
    // colour channel a quarter of the way to its end value. The particle is filled in by hand, as
    // this emitter never plays.
    p.ageSeconds = 0.5f;
    EXPECT_FLOAT_EQ(effect.SizeOf(p), 1.5f);
    EXPECT_EQ(effect.ColourOf(p), glm::vec4(0.75f, 0.0f, 0.25f, 0.75f));
}

}  // namespace
}  // namespace starlane
