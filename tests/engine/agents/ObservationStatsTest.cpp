/*
 * Checks that statistics gathered in separate parts and merged equal those of one pass over the
 * same samples. The three columns cover a wide spread with an offset, a rare flag and a constant,
 * all drawn from a fixed seed.
 */
#include "engine/agents/ObservationStats.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/agents/AgentRandom.h"

namespace starlane {
namespace {

TEST(ObservationStats, MergedPartsEqualOneSequentialPass) {
    AgentRandom random(21);
    std::vector<std::vector<float>> samples(300, std::vector<float>(3));
    for (auto& sample : samples) {
        sample[0] = random.Normal() * 100.0f + 40.0f;         // offsets of hundreds of units
        sample[1] = random.Uniform01() < 0.2f ? 1.0f : 0.0f;  // a ray flag
        sample[2] = 7.0f;                                     // constant
    }
    ObservationStats whole(3);
    for (const auto& sample : samples) whole.Add(sample);

    // Uneven parts, one of them empty, merged in order.
    ObservationStats merged(3);
    // Neighbouring cuts bound one part: 1, 0, 119, 179 and 1 samples. The empty part must change
    // nothing.
    const std::size_t cuts[] = {0, 1, 1, 120, 299, 300};
    for (std::size_t c = 0; c + 1 < std::size(cuts); ++c) {
        ObservationStats part(3);
        for (std::size_t i = cuts[c]; i < cuts[c + 1]; ++i) part.Add(samples[i]);
        merged.Merge(part);
    }
    ASSERT_EQ(merged.Count(), 300.0);
    double mean0 = 0.0;
    for (const auto& sample : samples) mean0 += sample[0] / 300.0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(merged.Mean()[static_cast<std::size_t>(i)], whole.Mean()[static_cast<std::size_t>(i)], 1e-9);
        // The tolerance grows with the variance, since rounding error does too.
        EXPECT_NEAR(merged.Variance(i), whole.Variance(i), 1e-6 * (1.0 + whole.Variance(i)));
    }
    EXPECT_NEAR(whole.Mean()[0], mean0, 1e-9);
    // A deviation of 100 gives a variance of 10000; 300 samples only approximate it, hence the
    // wide margin.
    EXPECT_NEAR(whole.Variance(0), 10000.0, 2000.0);
    EXPECT_NEAR(whole.Variance(2), 0.0, 1e-9);
}

}  // namespace
}  // namespace starlane
