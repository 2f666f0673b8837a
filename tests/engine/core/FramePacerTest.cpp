#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/FramePacer.h"

namespace starlane {
namespace {

// Runs `frames` frames that each take `cost` seconds, sleeping as the pacer says; returns the
// time the last one ended.
double RunPaced(FramePacer& pacer, double start, int frames, double cost) {
    double now = start;
    for (int i = 0; i < frames; ++i) {
        now += cost;
        now += pacer.WaitSeconds(now);
    }
    return now;
}

struct CostCase {
    double cost;
    double framesPerSecond;
};

void PrintTo(const CostCase& c, std::ostream* out) { *out << c.cost << " s a frame"; }

class PacedFrames : public ::testing::TestWithParam<CostCase> {};

// Frames cheaper than the period run at the target rate, whatever they cost; dearer ones run
// back to back, never waiting.
TEST_P(PacedFrames, HoldTheRateOrRunFlatOut) {
    const CostCase c = GetParam();
    FramePacer pacer(60.0);
    const double start = RunPaced(pacer, 100.0, 10, c.cost);  // settled
    const double end = RunPaced(pacer, start, 600, c.cost);
    EXPECT_NEAR(600.0 / (end - start), c.framesPerSecond, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Cases, PacedFrames,
                         ::testing::Values(CostCase{0.0, 60.0}, CostCase{0.001, 60.0}, CostCase{0.016, 60.0},
                                           CostCase{0.025, 40.0}, CostCase{0.05, 20.0}));

// A stall does not bring a burst of frames without waits afterwards.
TEST(FramePacer, StallRestartsTheScheduleFromNow) {
    FramePacer pacer(60.0);
    double now = RunPaced(pacer, 0.0, 10, 0.002);
    now += 0.5;  // half a second lost
    EXPECT_DOUBLE_EQ(pacer.WaitSeconds(now), 0.0);
    now += 0.002;
    EXPECT_NEAR(pacer.WaitSeconds(now), 1.0 / 60.0 - 0.002, 1e-9) << "the next frame waits again";
}

// After a pause the first frame is one period after the reset.
TEST(FramePacer, ResetSchedulesOnePeriodLater) {
    FramePacer pacer(30.0);
    RunPaced(pacer, 0.0, 5, 0.001);
    pacer.Reset(50.0);
    EXPECT_NEAR(pacer.WaitSeconds(50.01), 1.0 / 30.0 - 0.01, 1e-9);
}

}  // namespace
}  // namespace starlane
