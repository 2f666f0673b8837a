// Running mean and variance of every observation input, gathered while training so that the
// policy can normalise its inputs (raw inputs range from ray flags of 0 or 1 to offsets of
// hundreds of units).
//
// Statistics gathered apart (one per episode, on several threads) merge exactly; merging them in
// a fixed order gives the same result however the episodes were spread over threads.
#pragma once

#include <span>
#include <vector>

namespace starlane {

class ObservationStats {
public:
    /// Statistics of `size` inputs, none seen yet.
    explicit ObservationStats(int size = 0);

    /// Forgets everything and tracks `size` inputs.
    void Reset(int size);
    /// Adds one observation vector of Size() floats.
    void Add(std::span<const float> observation);
    /// Adds everything `other` has seen (same size, or `other` empty).
    void Merge(const ObservationStats& other);

    /// Inputs tracked.
    int Size() const { return static_cast<int>(mean.size()); }
    /// Observation vectors seen.
    double Count() const { return count; }
    /// Mean of each input.
    std::span<const double> Mean() const { return mean; }
    /// Sum of squared deviations of each input (variance times count).
    std::span<const double> SquaredDeviations() const { return squaredDeviations; }
    /// Restores saved values: sizes must match Size().
    void Restore(double countIn, std::span<const double> meanIn, std::span<const double> squaredIn);
    /// Population variance of input i; 0 before any observation.
    double Variance(int i) const;

private:
    double count = 0.0;
    std::vector<double> mean;
    std::vector<double> squaredDeviations;
};

}  // namespace starlane
