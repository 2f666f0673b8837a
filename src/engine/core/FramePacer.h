// Paces a loop to a target frame rate: after each frame, WaitSeconds(now) says how long to sleep
// before the next one starts. Frames are scheduled on a fixed grid of 1/rate, so short frames do
// not drift the rate; a frame that overran by more than one period restarts the grid from now
// instead of running a burst of catch-up frames.
//
// The pacer only computes; the caller sleeps (the game loop with the clock of the machine, tests
// with made-up times).
#pragma once

namespace starlane {

class FramePacer {
public:
    /// The rate the game runs at in a window (frames per second).
    static constexpr double DefaultFramesPerSecond = 60.0;

    /// `framesPerSecond` > 0.
    explicit FramePacer(double framesPerSecond = DefaultFramesPerSecond);

    /// Called when a frame has ended at `nowSeconds` (any steady clock): seconds to wait (>= 0)
    /// before the next frame starts.
    double WaitSeconds(double nowSeconds);
    /// Forgets the schedule: the next frame after `nowSeconds` is one period later (after a pause).
    void Reset(double nowSeconds);
    /// Seconds between frames.
    double PeriodSeconds() const { return period; }

private:
    double period;
    double nextStart = 0.0;
    bool scheduled = false;
};

}  // namespace starlane
