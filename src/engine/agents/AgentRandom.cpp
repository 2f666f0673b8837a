/*
 * Advances a 64-bit state by a fixed step and scrambles it into output bits, from which the
 * uniform and normal draws are made.
 */
#include "engine/agents/AgentRandom.h"

#include <cmath>

namespace starlane {

namespace {
std::uint64_t Finalise(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
}  // namespace

void AgentRandom::Seed(std::uint64_t seed) {
    state = seed;
    // A spare kept from the old stream would otherwise be the first normal value after reseeding.
    hasSpare = false;
}

std::uint64_t AgentRandom::NextBits() {
    state += 0x9e3779b97f4a7c15ULL;
    return Finalise(state);
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215/16777216
// and rounding cannot reach 1.
float AgentRandom::Uniform01() { return static_cast<float>(NextBits() >> 40) * (1.0f / 16777216.0f); }

float AgentRandom::Normal() {
    if (hasSpare) {
        hasSpare = false;
        return spareNormal;
    }
    // Box-Muller on doubles; u1 is kept away from 0 so the logarithm stays finite.
    const double u1 = (static_cast<double>(NextBits() >> 11) + 0.5) * (1.0 / 9007199254740992.0);
    const double u2 = static_cast<double>(NextBits() >> 11) * (1.0 / 9007199254740992.0);
    const double radius = std::sqrt(-2.0 * std::log(u1));
    const double angle = 6.283185307179586 * u2;
    spareNormal = static_cast<float>(radius * std::sin(angle));
    hasSpare = true;
    return static_cast<float>(radius * std::cos(angle));
}

std::uint64_t AgentRandom::Mix(std::uint64_t a, std::uint64_t b) {
    // Scrambling a before b enters makes the order of the arguments matter.
    return Finalise(Finalise(a + 0x9e3779b97f4a7c15ULL) ^ (b * 0xd6e8feb86659fd93ULL + 0x632be59bd9b4e019ULL));
}

}  // namespace starlane
