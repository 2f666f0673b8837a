/*
 * Keeps a running mean and sum of squared deviations per input without storing the observations,
 * by Welford's update in Add and its pairwise form in Merge. The inputs share one count. Variance
 * divides by it only on request, so the sums can be merged or restored as they stand.
 */
#include "engine/agents/ObservationStats.h"

#include <cassert>

namespace starlane {

ObservationStats::ObservationStats(int size) { Reset(size); }

void ObservationStats::Reset(int size) {
    count = 0.0;
    mean.assign(static_cast<std::size_t>(size), 0.0);
    squaredDeviations.assign(static_cast<std::size_t>(size), 0.0);
}

void ObservationStats::Add(std::span<const float> observation) {
    assert(observation.size() == mean.size() && "ObservationStats::Add: pass Size() floats");
    count += 1.0;
    const double inverse = 1.0 / count;
    for (std::size_t i = 0; i < mean.size(); ++i) {
        const double delta = observation[i] - mean[i];
        mean[i] += delta * inverse;
        // One factor uses the mean before the update, the other the mean after it. Values 2 then
        // 4: the mean goes from 2 to 3 and the sum grows by 2 * 1 = 2, so the variance is 2 / 2 =
        // 1.
        squaredDeviations[i] += delta * (observation[i] - mean[i]);
    }
}

void ObservationStats::Merge(const ObservationStats& other) {
    // Two empty sides would divide 0 by 0 below, and an empty `other` may have another size.
    if (other.count == 0.0) return;
    assert(other.mean.size() == mean.size() && "ObservationStats::Merge: sizes differ");
    const double total = count + other.count;
    for (std::size_t i = 0; i < mean.size(); ++i) {
        const double delta = other.mean[i] - mean[i];
        mean[i] += delta * other.count / total;
        squaredDeviations[i] += other.squaredDeviations[i] + delta * delta * count * other.count / total;
    }
    // Raised last, because the loop needs the count from before the merge for every input.
    count = total;
}

void ObservationStats::Restore(double countIn, std::span<const double> meanIn, std::span<const double> squaredIn) {
    assert(meanIn.size() == mean.size() && squaredIn.size() == mean.size() &&
           "ObservationStats::Restore: sizes must match Size()");
    count = countIn;
    mean.assign(meanIn.begin(), meanIn.end());
    squaredDeviations.assign(squaredIn.begin(), squaredIn.end());
}

double ObservationStats::Variance(int i) const {
    if (count == 0.0) return 0.0;
    return squaredDeviations[static_cast<std::size_t>(i)] / count;
}

}  // namespace starlane
