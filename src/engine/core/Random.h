// Seedable random numbers with the platform's ranges.
//
// Integer draws are uniform on [min, max) (min itself when max <= min); float draws are uniform on
// [min, max], both ends included. The generator (xoshiro256**) and the mapping to ranges are our
// own, so a seed gives the same sequence on every compiler and standard library.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace starlane {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }

    /// Restarts the sequence from a seed.
    void Seed(std::uint64_t seed);
    /// Next raw 64 random bits.
    std::uint64_t NextBits();
    /// Uniform integer on [min, max); min when max <= min.
    int Range(int min, int max);
    /// Uniform float on [min, max], both included.
    float Range(float min, float max);
    /// Uniform float on [0, 1], both included.
    float Value();
    /// Uniform point on the sphere of radius 1.
    Vec3 OnUnitSphere();
    /// Uniform point inside the ball of radius 1.
    Vec3 InsideUnitSphere();
    /// Uniform point inside the disc of radius 1.
    Vec2 InsideUnitCircle();
    /// Standard normal deviate (mean 0, deviation 1).
    float Gaussian();

private:
    std::uint64_t state[4] = {};
};

}  // namespace starlane
