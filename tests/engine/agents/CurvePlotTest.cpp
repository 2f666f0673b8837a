/*
 * Renders made-up learning curves and finds the blue line's height in two columns of the image, to
 * show that the plot has the right size and is not upside down.
 */
#include "engine/agents/CurvePlot.h"

#include <gtest/gtest.h>

#include <vector>

namespace starlane {
namespace {

// Mean of the rows of the curve's blue pixels in one column, or -1 when the column has none.
double CurveRowAt(const std::vector<std::uint8_t>& pixels, int x) {
    double sum = 0.0;
    int count = 0;
    for (int y = 0; y < CurvePlot::HeightPixels; ++y) {
        // Pixels are stored row by row from the top, three bytes each, so column 150 of row 0
        // starts at byte 450.
        const auto at = static_cast<std::size_t>((y * CurvePlot::WidthPixels + x) * 3);
        if (pixels[at] == 30 && pixels[at + 1] == 90 && pixels[at + 2] == 200) {
            sum += y;
            ++count;
        }
    }
    // The line may cover several rows in a column; the mean gives its middle.
    return count == 0 ? -1.0 : sum / count;
}

TEST(CurvePlot, RisingRewardIsDrawnRisingAcrossThePlot) {
    LearningCurve curve;
    // The third value, 0.5 rising to 10, is the reward whose line is followed.
    for (int g = 1; g <= 20; ++g) curve.rows.push_back({g, g * 1000, g * 0.5, g * 0.5 + 1.0, g * 1.0});
    const std::vector<std::uint8_t> pixels = CurvePlot::Render(curve);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(CurvePlot::WidthPixels * CurvePlot::HeightPixels * 3));
    const double early = CurveRowAt(pixels, 150);
    const double late = CurveRowAt(pixels, CurvePlot::WidthPixels - 60);
    // A column without curve pixels gives -1, which would otherwise pass for a very high point.
    ASSERT_GE(early, 0.0);
    ASSERT_GE(late, 0.0);
    EXPECT_GT(early, late + 100.0) << "image rows grow downward, so a rising curve ends on a smaller row";

    LearningCurve falling;
    for (int g = 1; g <= 20; ++g) falling.rows.push_back({g, g * 1000, -g * 0.5, 0.0, g * 1.0});
    const std::vector<std::uint8_t> fallingPixels = CurvePlot::Render(falling);
    EXPECT_LT(CurveRowAt(fallingPixels, 150), CurveRowAt(fallingPixels, CurvePlot::WidthPixels - 60));
}

}  // namespace
}  // namespace starlane
