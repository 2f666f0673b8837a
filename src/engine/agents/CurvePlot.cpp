/*
 * Maps the rows of a learning curve to pixels and paints them on a canvas, which is then returned
 * as raw pixels or written as a PNG. Draw first fixes the value ranges, then derives the two
 * coordinate mappings that ticks and lines share. Painting order matters, because later shapes
 * cover earlier ones.
 */
#include "engine/agents/CurvePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/agents/PlotCanvas.h"

namespace starlane {

namespace {

using Colour = PlotCanvas::Colour;

constexpr Colour Band{200, 220, 245};

// Margins in pixels. On the 720 by 420 image they leave a plot area from x 80 to 700 and from y 30
// to 370.
constexpr int Left = 80;
constexpr int Right = 20;
constexpr int Top = 30;
constexpr int Bottom = 50;

// The unit is chosen before rounding: 1500000 gives "1.5M" and 12400 gives "12K", but 999999 gives
// "1000K".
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
    // Large rewards drop their decimals to keep the label short: 250 gives "250", while 12.5 gives
    // "12.50".
    std::snprintf(text, sizeof text, std::fabs(reward) >= 100.0 ? "%.0f" : "%.2f", reward);
    return text;
}

}  // namespace

namespace {

PlotCanvas Draw(const LearningCurve& curve) {
    constexpr int WidthPixels = CurvePlot::WidthPixels;
    constexpr int HeightPixels = CurvePlot::HeightPixels;
    PlotCanvas canvas(WidthPixels, HeightPixels, PlotCanvas::Paper);
    const int plotLeft = Left;
    const int plotRight = WidthPixels - Right;
    const int plotTop = Top;
    const int plotBottom = HeightPixels - Bottom;

    // These ranges serve an empty curve, so the axes still get labels and the mappings never
    // divide by zero.
    double low = 0.0;
    double high = 1.0;
    double maxSteps = 1.0;
    if (!curve.rows.empty()) {
        // Starts from a real reward, so a curve between 50 and 60 is not squeezed by a forced 0 or
        // 1.
        low = high = curve.rows.front().meanReward;
        for (const LearningCurveRow& row : curve.rows) {
            low = std::min({low, row.meanReward, row.bestReward});
            high = std::max({high, row.meanReward, row.bestReward});
            maxSteps = std::max(maxSteps, static_cast<double>(row.agentSteps));
        }
        // A flat curve at 3 gets the range 2.5 to 3.5 and runs through the middle; without this
        // toY would divide by zero.
        if (high - low < 1e-9) {
            low -= 0.5;
            high += 0.5;
        }
    }
    const auto toX = [&](double steps) {
        return plotLeft + static_cast<int>(std::lround(steps / maxSteps * (plotRight - plotLeft)));
    };
    // Pixel rows grow downwards, hence the subtraction: the lowest reward lands on y 370 and the
    // highest on y 30.
    const auto toY = [&](double reward) {
        return plotBottom - static_cast<int>(std::lround((reward - low) / (high - low) * (plotBottom - plotTop)));
    };

    constexpr int Ticks = 4;
    for (int t = 0; t <= Ticks; ++t) {
        const double reward = low + (high - low) * t / Ticks;
        const int y = toY(reward);
        canvas.Rect(plotLeft, y, plotRight, y, PlotCanvas::Grid);
        const std::string label = RewardLabel(reward);
        canvas.Text(plotLeft - 8 - PlotCanvas::TextWidth(label), y - 7, label, PlotCanvas::Ink);
        const double steps = maxSteps * t / Ticks;
        const int x = toX(steps);
        canvas.Rect(x, plotBottom, x, plotBottom + 5, PlotCanvas::Ink);
        const std::string stepsText = StepsLabel(steps);
        // Centres the label under its tick, but the last tick is near the image edge, so the label
        // is moved left to end 2 pixels inside it.
        const int textLeft =
            std::min(x - PlotCanvas::TextWidth(stepsText) / 2, WidthPixels - 2 - PlotCanvas::TextWidth(stepsText));
        canvas.Text(textLeft, plotBottom + 10, stepsText, PlotCanvas::Ink);
    }

    // Best rewards are drawn first so that the mean line stays visible where the two meet.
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
                       toX(static_cast<double>(b.agentSteps)), toY(b.meanReward), PlotCanvas::Series);
    }
    // A single row has no segment to draw, so a small square marks it.
    if (curve.rows.size() == 1) {
        const LearningCurveRow& only = curve.rows.front();
        const int x = toX(static_cast<double>(only.agentSteps));
        const int y = toY(only.meanReward);
        canvas.Rect(x - 2, y - 2, x + 2, y + 2, PlotCanvas::Series);
    }

    // The axes come last and stay unbroken where a line runs along them.
    canvas.Rect(plotLeft, plotTop, plotLeft + 1, plotBottom, PlotCanvas::Ink);
    canvas.Rect(plotLeft, plotBottom, plotRight, plotBottom + 1, PlotCanvas::Ink);
    canvas.Text(plotLeft, 8, "MEAN REWARD", PlotCanvas::Ink);
    canvas.Text(plotRight - PlotCanvas::TextWidth("AGENT STEPS"), HeightPixels - 18, "AGENT STEPS", PlotCanvas::Ink);
    return canvas;
}

}  // namespace

std::vector<std::uint8_t> CurvePlot::Render(const LearningCurve& curve) { return Draw(curve).Pixels(); }

std::string CurvePlot::WritePng(const LearningCurve& curve, const std::filesystem::path& path) {
    return Draw(curve).WritePng(path).empty() ? std::string() : "cannot write the curve plot " + path.string();
}

}  // namespace starlane
