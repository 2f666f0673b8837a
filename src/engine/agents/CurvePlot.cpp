#include "engine/agents/CurvePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

// Static, so another module that also builds the writer into the engine does not clash at link.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
// The writer's own code trips GCC's flow-based null check after inlining; the warning is not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace starlane {

namespace {

struct Colour {
    std::uint8_t r, g, b;
};

constexpr Colour Background{255, 255, 255};
constexpr Colour Ink{40, 40, 40};
constexpr Colour Grid{225, 225, 225};
constexpr Colour Line{30, 90, 200};
constexpr Colour Band{200, 220, 245};

constexpr int Left = 80;
constexpr int Right = 20;
constexpr int Top = 30;
constexpr int Bottom = 50;
constexpr int FontScale = 2;

// 5x7 glyphs, one string per row, '#' lit. Only what the labels need.
struct Glyph {
    char c;
    const char* rows[7];
};

constexpr Glyph Glyphs[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"}},
};

class Canvas {
public:
    Canvas() : pixels(static_cast<std::size_t>(CurvePlot::WidthPixels * CurvePlot::HeightPixels * 3)) {
        for (std::size_t i = 0; i < pixels.size(); i += 3) {
            pixels[i] = Background.r;
            pixels[i + 1] = Background.g;
            pixels[i + 2] = Background.b;
        }
    }

    void Set(int x, int y, Colour colour) {
        if (x < 0 || y < 0 || x >= CurvePlot::WidthPixels || y >= CurvePlot::HeightPixels) return;
        const std::size_t at = (static_cast<std::size_t>(y) * CurvePlot::WidthPixels + static_cast<std::size_t>(x)) * 3;
        pixels[at] = colour.r;
        pixels[at + 1] = colour.g;
        pixels[at + 2] = colour.b;
    }

    void Rect(int x0, int y0, int x1, int y1, Colour colour) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Set(x, y, colour);
        }
    }

    // A two-pixel-thick line, stepped along its longer axis.
    void Segment(int x0, int y0, int x1, int y1, Colour colour) {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int s = 0; s <= steps; ++s) {
            const float t = steps == 0 ? 0.0f : static_cast<float>(s) / static_cast<float>(steps);
            const int x = x0 + static_cast<int>(std::lround(t * static_cast<float>(x1 - x0)));
            const int y = y0 + static_cast<int>(std::lround(t * static_cast<float>(y1 - y0)));
            Rect(x, y, x + 1, y + 1, colour);
        }
    }

    static int TextWidth(std::string_view text) { return static_cast<int>(text.size()) * 6 * FontScale; }

    void Text(int x, int y, std::string_view text, Colour colour) {
        for (char c : text) {
            for (const Glyph& glyph : Glyphs) {
                if (glyph.c != c) continue;
                for (int row = 0; row < 7; ++row) {
                    for (int col = 0; col < 5; ++col) {
                        if (glyph.rows[row][col] != '#') continue;
                        Rect(x + col * FontScale, y + row * FontScale, x + col * FontScale + FontScale - 1,
                             y + row * FontScale + FontScale - 1, colour);
                    }
                }
            }
            x += 6 * FontScale;
        }
    }

    std::vector<std::uint8_t> pixels;
};

std::string StepsLabel(double steps) {
    char text[32];
    if (steps >= 1e6) {
        std::snprintf(text, sizeof text, "%.1fM", steps / 1e6);
    } else if (steps >= 1e3) {
        std::snprintf(text, sizeof text, "%.0fK", steps / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.0f", steps);
    }
    return text;
}

std::string RewardLabel(double reward) {
    char text[32];
    std::snprintf(text, sizeof text, std::fabs(reward) >= 100.0 ? "%.0f" : "%.2f", reward);
    return text;
}

}  // namespace

std::vector<std::uint8_t> CurvePlot::Render(const LearningCurve& curve) {
    Canvas canvas;
    const int plotLeft = Left;
    const int plotRight = WidthPixels - Right;
    const int plotTop = Top;
    const int plotBottom = HeightPixels - Bottom;

    double low = 0.0;
    double high = 1.0;
    double maxSteps = 1.0;
    if (!curve.rows.empty()) {
        low = high = curve.rows.front().meanReward;
        for (const LearningCurveRow& row : curve.rows) {
            low = std::min({low, row.meanReward, row.bestReward});
            high = std::max({high, row.meanReward, row.bestReward});
            maxSteps = std::max(maxSteps, static_cast<double>(row.agentSteps));
        }
        if (high - low < 1e-9) {
            low -= 0.5;
            high += 0.5;
        }
    }
    const auto toX = [&](double steps) {
        return plotLeft + static_cast<int>(std::lround(steps / maxSteps * (plotRight - plotLeft)));
    };
    const auto toY = [&](double reward) {
        return plotBottom - static_cast<int>(std::lround((reward - low) / (high - low) * (plotBottom - plotTop)));
    };

    constexpr int Ticks = 4;
    for (int t = 0; t <= Ticks; ++t) {
        const double reward = low + (high - low) * t / Ticks;
        const int y = toY(reward);
        canvas.Rect(plotLeft, y, plotRight, y, Grid);
        const std::string label = RewardLabel(reward);
        canvas.Text(plotLeft - 8 - Canvas::TextWidth(label), y - 7, label, Ink);
        const double steps = maxSteps * t / Ticks;
        const int x = toX(steps);
        canvas.Rect(x, plotBottom, x, plotBottom + 5, Ink);
        const std::string stepsText = StepsLabel(steps);
        const int textLeft =
            std::min(x - Canvas::TextWidth(stepsText) / 2, WidthPixels - 2 - Canvas::TextWidth(stepsText));
        canvas.Text(textLeft, plotBottom + 10, stepsText, Ink);
    }

    for (std::size_t i = 1; i < curve.rows.size(); ++i) {
        const LearningCurveRow& a = curve.rows[i - 1];
        const LearningCurveRow& b = curve.rows[i];
        canvas.Segment(toX(static_cast<double>(a.agentSteps)), toY(a.bestReward),
                       toX(static_cast<double>(b.agentSteps)), toY(b.bestReward), Band);
    }
    for (std::size_t i = 1; i < curve.rows.size(); ++i) {
        const LearningCurveRow& a = curve.rows[i - 1];
        const LearningCurveRow& b = curve.rows[i];
        canvas.Segment(toX(static_cast<double>(a.agentSteps)), toY(a.meanReward),
                       toX(static_cast<double>(b.agentSteps)), toY(b.meanReward), Line);
    }
    if (curve.rows.size() == 1) {
        const LearningCurveRow& only = curve.rows.front();
        const int x = toX(static_cast<double>(only.agentSteps));
        const int y = toY(only.meanReward);
        canvas.Rect(x - 2, y - 2, x + 2, y + 2, Line);
    }

    canvas.Rect(plotLeft, plotTop, plotLeft + 1, plotBottom, Ink);
    canvas.Rect(plotLeft, plotBottom, plotRight, plotBottom + 1, Ink);
    canvas.Text(plotLeft, 8, "MEAN REWARD", Ink);
    canvas.Text(plotRight - Canvas::TextWidth("AGENT STEPS"), HeightPixels - 18, "AGENT STEPS", Ink);
    return canvas.pixels;
}

std::string CurvePlot::WritePng(const LearningCurve& curve, const std::filesystem::path& path) {
    const std::vector<std::uint8_t> pixels = Render(curve);
    const int written =
        stbi_write_png(path.string().c_str(), WidthPixels, HeightPixels, 3, pixels.data(), WidthPixels * 3);
    if (written == 0) return std::string("cannot write the curve plot ") + path.string();
    return {};
}

}  // namespace starlane
