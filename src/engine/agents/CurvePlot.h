// Draws a learning curve as a PNG: mean episode reward over agent steps, with axes, a light band
// for the best reward, and tick labels in a small built-in bitmap font.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/agents/LearningCurve.h"

namespace starlane {

class CurvePlot {
public:
    static constexpr int WidthPixels = 720;
    static constexpr int HeightPixels = 420;

    /// Renders the curve into RGB pixels, row by row from the top (WidthPixels * HeightPixels * 3).
    /// An empty curve gives the axes alone.
    static std::vector<std::uint8_t> Render(const LearningCurve& curve);
    /// Renders and writes a PNG; returns an error text, empty on success.
    static std::string WritePng(const LearningCurve& curve, const std::filesystem::path& path);
};

}  // namespace starlane
