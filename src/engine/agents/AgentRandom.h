// The random generator of the agents module: action sampling, weight initialisation and the
// training noise.
//
// A small splitmix64 generator with its own normal draw, so that a seed gives the same stream on
// every platform and standard library (the training noise must be regenerated bit for bit from its
// seed). One generator per user: it is not shared between threads.
#pragma once

#include <cstdint>

namespace starlane {

class AgentRandom {
public:
    /// A generator whose stream is fixed by `seed` (any value, 0 included).
    explicit AgentRandom(std::uint64_t seed = 0) : state(seed) {}

    /// Restarts the stream from `seed`.
    void Seed(std::uint64_t seed);
    /// The next 64 random bits.
    std::uint64_t NextBits();
    /// Uniform on [0, 1); 24 bits of resolution.
    float Uniform01();
    /// Standard normal (mean 0, deviation 1).
    float Normal();

    /// A seed derived from two values; distinct inputs give unrelated streams.
    static std::uint64_t Mix(std::uint64_t a, std::uint64_t b);

private:
    std::uint64_t state;
    float spareNormal = 0.0f;
    bool hasSpare = false;
};

}  // namespace starlane
