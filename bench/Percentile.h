// Percentiles of measured samples for the benchmarks' counters (nearest rank).
#pragma once

#include <algorithm>
#include <vector>

namespace starlane {

/// The sample at `share` (0..1) of the sorted values, nearest rank; 0 when there are none.
inline double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t rank = static_cast<std::size_t>(share * static_cast<double>(values.size()) + 0.999999);
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

}  // namespace starlane
