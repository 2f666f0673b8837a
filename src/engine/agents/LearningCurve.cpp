/*
 * Writes the curve rows as comma-separated text, replacing the whole file on each call, and
 * returns a failed open or write as text.
 */
#include "engine/agents/LearningCurve.h"

#include <cstdio>
#include <fstream>

namespace starlane {

std::string LearningCurve::WriteCsv(const std::filesystem::path& path) const {
    std::ofstream file(path, std::ios::trunc);
    if (!file) return std::string("cannot create the curve file ") + path.string();
    file << "generation,agent_steps,mean_reward,best_reward,elapsed_seconds\n";
    char line[160];
    for (const LearningCurveRow& row : rows) {
        std::snprintf(line, sizeof line, "%d,%lld,%.6g,%.6g,%.3f\n", row.generation,
                      static_cast<long long>(row.agentSteps), row.meanReward, row.bestReward, row.elapsedSeconds);
        file << line;
    }
    // Pushes out what is still buffered, so that a full disk shows in the stream state tested
    // next.
    file.flush();
    if (!file) return std::string("cannot write the curve file ") + path.string();
    return {};
}

}  // namespace starlane
