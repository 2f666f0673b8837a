// The world's clocks: frame time (scaled and capped), unscaled time, the fixed step and its clock,
// the time scale, the frame counter and the target frame rate.
//
// During fixed steps DeltaTime() is the fixed step and Seconds() the fixed-step clock, so code that
// runs in both phases reads the right values. Game time is kept in double so long runs stay exact.
#pragma once

namespace starlane {

class Time {
public:
    /// Length of one fixed physics step.
    static constexpr double FixedStepSeconds = 0.02;
    /// A frame longer than this counts as this long (so a stall runs at most a few fixed steps).
    static constexpr double MaximumDeltaSeconds = 1.0 / 3.0;
    /// Frame time of headless runs unless told otherwise.
    static constexpr double DefaultFrameSeconds = 1.0 / 60.0;

    /// Game seconds of this frame (scaled and capped); the fixed step inside fixed steps.
    float DeltaTime() const { return static_cast<float>(inFixedStep ? FixedDeltaTime() : deltaSeconds); }
    /// Real seconds of this frame, uncapped and unscaled.
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDeltaSeconds); }
    /// Game seconds since the world started; the fixed-step clock inside fixed steps.
    double Seconds() const { return inFixedStep ? fixedSeconds : seconds; }
    /// Real seconds since the world started.
    double UnscaledSeconds() const { return unscaledSeconds; }
    /// Game seconds of one fixed step (the time scale does not change it).
    float FixedDeltaTime() const { return static_cast<float>(FixedStepSeconds); }
    /// Game seconds at the start of the current (or last) fixed step.
    double FixedSeconds() const { return fixedSeconds; }
    /// Fixed steps run since the world started.
    long long FixedStepCount() const { return fixedStepCount; }
    /// How fast game time runs against real time; 0 pauses. Negative values count as 0.
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float scale) { timeScale = scale < 0.0f ? 0.0f : scale; }
    /// Frames started since the world started; 1 during the first frame.
    int FrameCount() const { return frameCount; }
    /// Frames per second the game asks for (-1: as fast as the display allows).
    int TargetFrameRate() const { return targetFrameRate; }
    void SetTargetFrameRate(int rate) { targetFrameRate = rate; }
    /// Whether fixed-step hooks are running now.
    bool InFixedStep() const { return inFixedStep; }

private:
    friend class World;
    double deltaSeconds = 0.0;
    double unscaledDeltaSeconds = 0.0;
    double seconds = 0.0;
    double unscaledSeconds = 0.0;
    double fixedSeconds = 0.0;
    double fixedAccumulator = 0.0;
    long long fixedStepCount = 0;
    float timeScale = 1.0f;
    int frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

}  // namespace starlane
