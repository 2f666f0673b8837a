/*
 * Exercises the frame time overlay on two levels: the figures and triangles it computes without
 * any GL, and the pixels it leaves on an offscreen target. Frames go in through Record as seconds,
 * and the statistics come out in milliseconds. Build turns the same history into a triangle list
 * for a given target size, but only once the overlay is visible, so the geometry tests record and
 * show it first. The drawing test runs on the shared GL fixture and is skipped where no context
 * can be created.
 */
#include "engine/render/FrameTimeOverlay.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include "OffscreenFixture.h"
#include "engine/render/Image.h"

namespace starlane {
namespace {

TEST(FrameTimeOverlay, MedianAndPercentileOfTheKeptFrames) {
    FrameTimeOverlay overlay;
    // An empty history gives exactly zero, not a NaN or a read from an empty list.
    EXPECT_EQ(overlay.MedianMilliseconds(), 0.0f);
    // 1 ms .. 100 ms: nearest-rank median 50 ms, 95th percentile 95 ms.
    for (int ms = 1; ms <= 100; ++ms) overlay.Record(static_cast<float>(ms) / 1000.0f);
    // These figures need a history of at least 100 frames; a shorter one would have dropped the
    // small values and raised both results.
    EXPECT_NEAR(overlay.MedianMilliseconds(), 50.0f, 1e-3f);
    EXPECT_NEAR(overlay.Percentile95Milliseconds(), 95.0f, 1e-3f);
    // Only the last HistoryFrames count: flood with 5 ms frames.
    for (std::size_t i = 0; i < FrameTimeOverlay::HistoryFrames; ++i) overlay.Record(0.005f);
    // The count stops at the capacity although 100 more frames were recorded, so the 5 ms frames
    // have pushed out each older one and even the 95th percentile is 5 ms.
    EXPECT_EQ(overlay.FrameCount(), FrameTimeOverlay::HistoryFrames);
    EXPECT_NEAR(overlay.Percentile95Milliseconds(), 5.0f, 1e-3f);
}

TEST(FrameTimeOverlay, ToggledByItsKeyOnlyAndDrawsNothingWhenHidden) {
    FrameTimeOverlay overlay;
    overlay.Record(0.01f);
    EXPECT_FALSE(overlay.Visible());
    // A frame is already recorded, so the empty result comes from being hidden and not from having
    // no data.
    EXPECT_TRUE(overlay.Build(540, 960).empty());
    // The return value tells the caller whether the key was used; another key must return false
    // and leave the visibility as it was.
    EXPECT_FALSE(overlay.HandleKey(SDLK_a));
    EXPECT_FALSE(overlay.Visible());
    EXPECT_TRUE(overlay.HandleKey(SDLK_F3));
    EXPECT_TRUE(overlay.Visible());
    const std::vector<OverlayVertex> triangles = overlay.Build(540, 960);
    EXPECT_EQ(triangles.size() % 3, 0u);
    // A rectangle takes 6 vertices, so panel, one bar and budget line make 18; anything above that
    // must come from the text.
    EXPECT_GT(triangles.size(), 6u * 3u) << "panel, bar, budget line and text";
}

// Every bar and letter lies inside the panel (the first rectangle), even with wide figures.
TEST(FrameTimeOverlay, EverythingStaysInsideItsPanel) {
    // The range runs from an ordinary frame to 1.0e6 s, which is 1e9 ms: long figures and bars far
    // beyond the scale must be fitted or cut to stay inside.
    for (const float seconds : {0.005f, 0.25f, 12.5f, 1.0e6f}) {
        FrameTimeOverlay overlay;
        for (int i = 0; i < 200; ++i) overlay.Record(seconds);
        overlay.SetVisible(true);
        const std::vector<OverlayVertex> triangles = overlay.Build(540, 960);
        ASSERT_GE(triangles.size(), 6u);
        // The panel's bounds are taken from its own two triangles, the first six vertices, so the
        // test holds wherever the default placement puts it. Another rectangle emitted before the
        // panel would break this.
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

TEST(FrameTimeOverlay, PlacementPutsThePanelWhereAskedAndEverythingInIt) {
    // The expected point is anchor times target size plus offset. For the top right case that is 1
    // * 540 - 8 = 532 across and 0 * 960 + 10 = 10 down.
    const struct {
        glm::vec2 anchor, pivot, offset;
        int width, height;
        glm::vec2 point;  // where the panel's pivot lands (pixels, y down)
    } cases[] = {
        {{0, 0}, {0, 0}, {4, 4}, 540, 960, {4, 4}},             // the default: top left
        {{1, 0}, {1, 0}, {-8, 10}, 540, 960, {532, 10}},        // top right
        {{1, 0.5f}, {1, 0.5f}, {-8, 0}, 900, 600, {892, 300}},  // the middle of the right edge
        {{0, 1}, {0, 1}, {8, -8}, 1280, 720, {8, 712}},         // bottom left
    };
    for (const auto& c : cases) {
        FrameTimeOverlay overlay;
        for (int i = 0; i < 200; ++i) overlay.Record(0.02f);
        overlay.SetVisible(true);
        overlay.SetPlacement(c.anchor, c.pivot, c.offset);
        const glm::vec4 rect = overlay.PanelRect(c.width, c.height);
        const glm::vec2 corner(rect.x, rect.y);
        const glm::vec2 size(rect.z, rect.w);
        // Guards against an empty or tiny rectangle, which could satisfy the pivot check while
        // showing nothing.
        EXPECT_GT(size.x, 200.0f);
        EXPECT_GT(size.y, 150.0f);
        // The pivot is a fraction of the panel's own size: (1, 0) is its top right corner, (0.5,
        // 0.5) would be its middle.
        const glm::vec2 pivot = corner + c.pivot * size;
        EXPECT_NEAR(pivot.x, c.point.x, 0.5f) << c.width << "x" << c.height;
        EXPECT_NEAR(pivot.y, c.point.y, 0.5f) << c.width << "x" << c.height;
        for (const OverlayVertex& vertex : overlay.Build(c.width, c.height)) {
            EXPECT_GE(vertex.position.x, corner.x);
            EXPECT_GE(vertex.position.y, corner.y);
            EXPECT_LE(vertex.position.x, corner.x + size.x);
            EXPECT_LE(vertex.position.y, corner.y + size.y);
        }
    }
}

class FrameTimeOverlayDrawTest : public OffscreenFixture {};

TEST_F(FrameTimeOverlayDrawTest, BarsShowInTheTopLeftCornerInTheirBudgetColour) {
    FrameTimeOverlay overlay;
    for (int i = 0; i < 30; ++i) overlay.Record(0.010f);  // within budget: green
    overlay.SetVisible(true);
    // With the sky off and a black horizon, an untouched pixel is exactly (0, 0, 0, 255), which
    // the last check relies on.
    Environment black;
    black.sky.enabled = false;
    black.sky.horizonColour = glm::vec3(0.0f);
    // The fixture's 160 x 120 target is too small for the pixels read below, at x = 300 and y =
    // 150.
    context->Resize(320, 240);
    // The empty scene goes first because the overlay is drawn over what the target already holds.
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
