/*
 * Formats training progress as one text line that overwrites itself, and remembers whether a line
 * is open so that Finish ends it only once.
 */
#include "engine/agents/ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace starlane {

void ProgressBar::Show(int done, int total, std::int64_t agentSteps, double meanReward, double secondsLeft) {
    if (out == nullptr) return;
    // 5 of 20 fills 5 * 24 / 20 = 6 cells; a total of zero leaves the bar empty.
    const int filled = total > 0 ? std::clamp(done * BarCells / total, 0, BarCells) : 0;
    char bar[BarCells + 1];
    for (int i = 0; i < BarCells; ++i) bar[i] = i < filled ? '#' : '-';
    bar[BarCells] = '\0';
    char left[32] = "--:--";
    if (secondsLeft >= 0.0) {
        const long seconds = std::lround(secondsLeft);
        std::snprintf(left, sizeof left, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
    // The trailing spaces cover leftovers when the new line is slightly shorter.
    std::fprintf(out, "\r[%s] %d/%d  steps %lld  mean reward %.3f  left %s   ", bar, done, total,
                 static_cast<long long>(agentSteps), meanReward, left);
    std::fflush(out);
    drawn = true;
}

void ProgressBar::Finish() {
    if (out == nullptr || !drawn) return;
    std::fputc('\n', out);
    std::fflush(out);
    drawn = false;
}

}  // namespace starlane
