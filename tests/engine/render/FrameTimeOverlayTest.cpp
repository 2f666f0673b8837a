#include "engine/render/FrameTimeOverlay.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include "OffscreenFixture.h"
#include "engine/render/Image.h"

namespace starlane {
namespace {

TEST(FrameTimeOverlay, MedianAndPercentileOfTheKeptFrames) {
    FrameTimeOverlay overlay;
    EXPECT_EQ(overlay.MedianMilliseconds(), 0.0f);
    // 1 ms .. 100 ms: nearest-rank median 50 ms, 95th percentile 95 ms.
    for (int ms = 1; ms <= 100; ++ms) overlay.Record(static_cast<float>(ms) / 1000.0f);
    EXPECT_NEAR(overlay.MedianMilliseconds(), 50.0f, 1e-3f);
    EXPECT_NEAR(overlay.Percentile95Milliseconds(), 95.0f, 1e-3f);
    // Only the last HistoryFrames count: flood with 5 ms frames.
    for (std::size_t i = 0; i < FrameTimeOverlay::HistoryFrames; ++i) overlay.Record(0.005f);
    EXPECT_EQ(overlay.FrameCount(), FrameTimeOverlay::HistoryFrames);
    EXPECT_NEAR(overlay.Percentile95Milliseconds(), 5.0f, 1e-3f);
}

TEST(FrameTimeOverlay, ToggledByItsKeyOnlyAndDrawsNothingWhenHidden) {
    FrameTimeOverlay overlay;
    overlay.Record(0.01f);
    EXPECT_FALSE(overlay.Visible());
    EXPECT_TRUE(overlay.Build(540, 960).empty());
    EXPECT_FALSE(overlay.HandleKey(SDLK_a));
    EXPECT_FALSE(overlay.Visible());
    EXPECT_TRUE(overlay.HandleKey(SDLK_F3));
    EXPECT_TRUE(overlay.Visible());
    const std::vector<OverlayVertex> triangles = overlay.Build(540, 960);
    EXPECT_EQ(triangles.size() % 3, 0u);
    EXPECT_GT(triangles.size(), 6u * 3u) << "panel, bar, budget line and text";
}

// Every bar and letter lies inside the panel (the first rectangle), even with wide figures.
TEST(FrameTimeOverlay, EverythingStaysInsideItsPanel) {
    for (const float seconds : {0.005f, 0.25f, 12.5f, 1.0e6f}) {
        FrameTimeOverlay overlay;
        for (int i = 0; i < 200; ++i) overlay.Record(seconds);
        overlay.SetVisible(true);
        const std::vector<OverlayVertex> triangles = overlay.Build(540, 960);
        ASSERT_GE(triangles.size(), 6u);
        glm::vec2 low = triangles[0].position, high = triangles[0].position;
        for (int i = 1; i < 6; ++i) {
            low = glm::min(low, triangles[i].position);
            high = glm::max(high, triangles[i].position);
        }
        for (const OverlayVertex& vertex : triangles) {
            EXPECT_GE(vertex.position.x, low.x) << seconds;
            EXPECT_GE(vertex.position.y, low.y) << seconds;
            EXPECT_LE(vertex.position.x, high.x) << seconds;
            EXPECT_LE(vertex.position.y, high.y) << seconds;
        }
    }
}

class FrameTimeOverlayDrawTest : public OffscreenFixture {};

TEST_F(FrameTimeOverlayDrawTest, BarsShowInTheTopLeftCornerInTheirBudgetColour) {
    FrameTimeOverlay overlay;
    for (int i = 0; i < 30; ++i) overlay.Record(0.010f);  // within budget: green
    overlay.SetVisible(true);
    Environment black;
    black.sky.enabled = false;
    black.sky.horizonColour = glm::vec3(0.0f);
    context->Resize(320, 240);
    renderer->Render(RenderQueue{}, CameraView{}, black, context->Target());
    overlay.Draw(*renderer, context->Target());
    const Image image = ReadPixels(context->Target());
    // Bars stand on the graph's bottom at 8 + 150 px; 10 ms is 30 px tall.
    const glm::u8vec4 bar = image.At(9, 150);
    EXPECT_GT(bar.y, 150);
    EXPECT_LT(bar.x, 100);
    EXPECT_LT(image.At(9, 120).y, 60) << "above a 10 ms bar is only the dark panel";
    const glm::u8vec4 right = image.At(300, 150);
    EXPECT_EQ(right, glm::u8vec4(0, 0, 0, 255)) << "past the bars nothing is drawn";
}

}  // namespace
}  // namespace starlane
