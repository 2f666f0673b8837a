/*
 * A xoshiro256** generator seeded through SplitMix64, with the distributions built on top.
 * Everything draws from NextBits and advances the same state, so results depend on the seed and on
 * the order of all earlier calls; one extra draw shifts whatever follows.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace starlane {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must be in 1..63, since shifting by 64 is undefined.
std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    // Each call advances x, so even seed 0 fills the state with mixed words. An all-zero state
    // would produce zeros forever.
    for (std::uint64_t& word : state) word = SplitMix(x);
}

std::uint64_t Random::NextBits() {
    // The output is taken before the state moves on, and the updates below build on each other, so
    // their order is part of the sequence.
    const std::uint64_t result = RotateLeft(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotateLeft(state[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first because max - min can overflow an int. max itself is never returned.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-shift with rejection: unbiased.
    std::uint64_t bits = NextBits() >> 32;
    std::uint64_t product = bits * span;
    std::uint32_t low = static_cast<std::uint32_t>(product);
    if (low < span) {
        // Equals 2^32 mod span, 4 for a span of 6; products whose low half is below it are
        // redrawn. The division is skipped unless low < span.
        const std::uint32_t threshold = static_cast<std::uint32_t>(-static_cast<std::uint32_t>(span) % span);
        while (low < threshold) {
            bits = NextBits() >> 32;
            product = bits * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(min + static_cast<std::int64_t>(product >> 32));
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextBits() >> 40) / 16777215.0f;
}

// Value can return 1, so max can come out here, unlike in the integer version.
float Random::Range(float min, float max) { return min + (max - min) * Value(); }

float Random::Gaussian() {
    // Box-Muller; u1 is kept away from 0.
    double u1 = (static_cast<double>(NextBits() >> 11) + 1.0) / 9007199254740993.0;
    double u2 = static_cast<double>(NextBits() >> 11) / 9007199254740992.0;
    // Mean 0, standard deviation 1. Each call uses two draws and returns only the cosine half of
    // the pair.
    return static_cast<float>(std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * 3.14159265358979323846 * u2));
}

// Three independent Gaussians favour no direction, so scaling them to length 1 gives an even
// spread.
Vec3 Random::OnUnitSphere() {
    for (;;) {
        Vec3 v(Gaussian(), Gaussian(), Gaussian());
        float length = glm::length(v);
        if (length > 1e-6f) return v / length;
    }
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Points in the cube's corners are redrawn, about 48% of them, so the number of draws
        // varies between calls.
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        Vec2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // The same rejection in a square keeps about 79% of the points.
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

}  // namespace starlane
