// A one-line progress bar for training runs, redrawn in place with a carriage return.
#pragma once

#include <cstdint>
#include <cstdio>

namespace starlane {

class ProgressBar {
public:
    static constexpr int BarCells = 24;

    /// Draws on `out`; a null stream makes every call do nothing.
    explicit ProgressBar(std::FILE* stream) : out(stream) {}

    /// Redraws the line: generations done of total, agent steps so far, the last mean episode
    /// reward and the estimated seconds left (negative: not known yet).
    void Show(int done, int total, std::int64_t agentSteps, double meanReward, double secondsLeft);
    /// Ends the line so later output starts on a fresh one.
    void Finish();

private:
    std::FILE* out;
    bool drawn = false;
};

}  // namespace starlane
