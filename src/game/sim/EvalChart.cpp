/*
 * Draws the evaluated levels on one PlotCanvas and writes it as a PNG. WritePng sizes the canvas
 * by the number of levels, takes the field size and the wall range from the data, then describes
 * each panel by a range, a target and one or two value functions. A single loop draws them all
 * from that table; only the level numbers depend on the panel's index.
 */
#include "game/sim/EvalChart.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/agents/PlotCanvas.h"

namespace starlane {

namespace {

using Colour = PlotCanvas::Colour;
constexpr Colour Idle{200, 60, 50};
constexpr Colour Target{40, 160, 70};

constexpr int Left = 70;
constexpr int Right = 20;
constexpr int PanelHeight = 170;
constexpr int PanelGap = 40;
constexpr int Top = 30;
constexpr int ColumnPixels = 56;

// Two decimals below 10 in size, none from there on: 1.05 gives "1.05", 95 gives "95".
std::string Label(double value) {
    char text[32];
    std::snprintf(text, sizeof text, std::fabs(value) >= 10.0 ? "%.0f" : "%.2f", value);
    return text;
}

// An absent place counts as `unfinished`, so a race without a finish worsens the mean: places 2
// and none with `unfinished` 9 give 5.5. An empty list gives 0 instead of dividing by zero.
double MeanPlace(const std::vector<std::optional<int>>& places, int unfinished) {
    if (places.empty()) return 0.0;
    double total = 0.0;
    for (const std::optional<int>& p : places) total += p ? *p : unfinished;
    return total / static_cast<double>(places.size());
}

// One panel: for each level one or two bars from `low`, and the bar's line at `target`.
struct Panel {
    const char* title;
    double low, high, target;
    std::function<double(const LevelEvaluation&)> first;
    std::function<double(const LevelEvaluation&)> second;  // may be empty
};

}  // namespace

std::string EvalChart::WritePng(const std::vector<LevelEvaluation>& levels, const std::filesystem::path& path) {
    const int columns = std::max<int>(1, static_cast<int>(levels.size()));
    // Up to 11 levels fit the minimum width; 12 need 70 + 20 + 12 * 56 = 762 pixels.
    const int width = std::max(720, Left + Right + columns * ColumnPixels);
    const int height = Top + 4 * (PanelHeight + PanelGap);
    PlotCanvas canvas(width, height, PlotCanvas::Paper);

    int field = 0;
    // Starting at 2 keeps the panel's range above zero and its target of 1 no higher than the
    // middle; the factor leaves headroom, so a worst value of 10 gives a range up to 11.
    double worstWalls = 2.0;
    for (const LevelEvaluation& e : levels) {
        field = std::max(field, e.fieldSize);
        worstWalls = std::max(worstWalls, e.wallContactsPer1000 * 1.1);
    }
    const Panel panels[] = {
        {"GATES COUNTED %", 0.0, 100.0, 95.0, [](const LevelEvaluation& e) { return 100.0 * e.gateShare; }, {}},
        {"TIME / FOLLOWER", 0.9, 1.2, 1.05, [](const LevelEvaluation& e) { return e.TimeRatio(); }, {}},
        {"WALL CONTACTS PER 1000",
         0.0,
         worstWalls,
         1.0,
         [](const LevelEvaluation& e) { return e.wallContactsPer1000; },
         {}},
        {"PLACE: IDLE (RED) FOLLOW (BLUE)", 0.0, field + 1.0, 3.0,
         [field](const LevelEvaluation& e) { return MeanPlace(e.idlePlaces, field + 1); },
         [field](const LevelEvaluation& e) { return MeanPlace(e.followPlaces, field + 1); }},
    };
    const int plotRight = width - Right;
    for (int p = 0; p < 4; ++p) {
        const Panel& panel = panels[p];
        const int top = Top + p * (PanelHeight + PanelGap);
        const int bottom = top + PanelHeight;
        // Maps `low` to the panel's bottom and `high` to its top, as y grows downward; values
        // outside the range stop at the edge. From 0.9 to 1.2, 1.05 lies halfway, 85 pixels above
        // the bottom.
        auto toY = [&](double v) {
            const double t = std::clamp((v - panel.low) / (panel.high - panel.low), 0.0, 1.0);
            return bottom - static_cast<int>(std::lround(t * PanelHeight));
        };
        canvas.Text(Left, top - 22, panel.title, PlotCanvas::Ink);
        for (double v : {panel.low, panel.high}) {
            canvas.Rect(Left, toY(v), plotRight, toY(v), PlotCanvas::Grid);
            canvas.Text(Left - 8 - PlotCanvas::TextWidth(Label(v)), toY(v) - 7, Label(v), PlotCanvas::Ink);
        }
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const int x0 = Left + static_cast<int>(i) * ColumnPixels + 8;
            const int barWidth = panel.second ? (ColumnPixels - 16) / 2 : ColumnPixels - 16;
            canvas.Rect(x0, toY(panel.first(levels[i])), x0 + barWidth - 1, bottom,
                        panel.second ? Idle : PlotCanvas::Series);
            if (panel.second)
                canvas.Rect(x0 + barWidth, toY(panel.second(levels[i])), x0 + 2 * barWidth - 1, bottom,
                            PlotCanvas::Series);
            if (p == 3) {
                const std::string number = std::to_string(i + 1);
                canvas.Text(x0 + barWidth - PlotCanvas::TextWidth(number) / 2, bottom + 6, number, PlotCanvas::Ink);
            }
        }
        // Drawn after the bars, so they cannot cover the target line.
        canvas.Rect(Left, toY(panel.target), plotRight, toY(panel.target) + 1, Target);
        canvas.Text(plotRight - PlotCanvas::TextWidth(Label(panel.target)), toY(panel.target) - 18, Label(panel.target),
                    Target);
        canvas.Rect(Left, top, Left + 1, bottom, PlotCanvas::Ink);
        canvas.Rect(Left, bottom, plotRight, bottom + 1, PlotCanvas::Ink);
    }
    return canvas.WritePng(path);
}

}  // namespace starlane
