// A small seeded generator (PCG XSH-RR 64/32) for procedural meshes and particles.
//
// It exists so that procedural meshes (the game's rocks) and particle effects come out the same
// on every machine and standard library (std:: distributions differ between implementations).
// The game's own random draws belong to the world, not to this.
#pragma once

#include <cstdint>

namespace starlane {

class Pcg32 {
public:
    explicit Pcg32(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    /// Restarts the sequence; equal seeds give equal sequences.
    void Seed(std::uint64_t seed) {
        state = 0;
        Next();
        state += seed;
        Next();
    }

    /// Next 32 random bits.
    std::uint32_t Next() {
        const std::uint64_t old = state;
        state = old * 6364136223846793005ULL + Increment;
        const std::uint32_t xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const std::uint32_t rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
    }

    /// Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    /// Uniform in [min, max] (max reached only up to float rounding).
    float Range(float min, float max) { return min + (max - min) * Unit(); }

private:
    static constexpr std::uint64_t Increment = 1442695040888963407ULL;
    std::uint64_t state = 0;
};

}  // namespace starlane
