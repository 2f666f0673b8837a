/*
 * Keeps recent frame times in a ring and turns them into a panel of coloured triangles with bars,
 * a budget line and two text lines. Record fills the ring; Percentile sorts a copy of it, so the
 * frame order needed for the bars survives. Layout formats the figures and sizes the panel around
 * them, PanelRect places that panel on the target, and Build fills it with geometry that Draw
 * hands to the renderer. Layout and Build share the same spacing, so a change to one must be
 * matched in the other.
 */
#include "engine/render/FrameTimeOverlay.h"

#include <SDL2/SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace starlane {

namespace {

constexpr float BudgetMilliseconds = 1000.0f / 60.0f;
constexpr float PixelsPerMillisecond = 3.0f;
// Longer frames are cut off at this height, 50 * 3 = 150 pixels, so one long stall cannot push a
// bar out of the panel.
constexpr float MaxBarMilliseconds = 50.0f;
constexpr float BarWidthPixels = 2.0f;
constexpr float TextScale = 2.0f;

// Two triangles sharing the diagonal from (x0, y0) to (x1, y1), six vertices with no index list.
void AddRectangle(std::vector<OverlayVertex>& out, float x0, float y0, float x1, float y1, const glm::vec4& colour) {
    out.insert(out.end(), {{{x0, y0}, colour},
                           {{x1, y0}, colour},
                           {{x1, y1}, colour},
                           {{x0, y0}, colour},
                           {{x1, y1}, colour},
                           {{x0, y1}, colour}});
}

void AddText(std::vector<OverlayVertex>& out, float x, float y, const char* text, const glm::vec4& colour) {
    // stb_easy_font emits quads of four (x, y, z, rgba-bytes) vertices, 16 bytes each.
    constexpr std::size_t BytesPerQuad = std::size_t{16} * 4;
    // Room for 600 quads, 38400 bytes; the size passed along keeps the font from writing past the
    // end.
    std::vector<char> buffer(BytesPerQuad * 600);
    // The font's interface takes a non-const pointer but only reads the text.
    char* mutableText = const_cast<char*>(text);
    const int quads =
        stb_easy_font_print(0.0f, 0.0f, mutableText, nullptr, buffer.data(), static_cast<int>(buffer.size()));
    for (int q = 0; q < quads; ++q) {
        glm::vec2 corners[4];
        for (int k = 0; k < 4; ++k) {
            float xy[2];
            // Takes x and y from the start of each 16-byte vertex and skips its z and colour
            // bytes, since the caller's colour is used instead.
            std::copy_n(reinterpret_cast<const float*>(buffer.data() + static_cast<std::size_t>(q * 4 + k) * 16), 2,
                        xy);
            corners[k] = {x + xy[0] * TextScale, y + xy[1] * TextScale};
        }
        // The corners run around the quad, so 0-1-2 and 0-2-3 cover it without overlap.
        out.insert(out.end(), {{corners[0], colour},
                               {corners[1], colour},
                               {corners[2], colour},
                               {corners[0], colour},
                               {corners[2], colour},
                               {corners[3], colour}});
    }
}

}  // namespace

const int FrameTimeOverlay::ToggleKey = SDLK_F3;

bool FrameTimeOverlay::HandleKey(int sdlKeyCode) {
    if (sdlKeyCode != ToggleKey) return false;
    Toggle();
    return true;
}

void FrameTimeOverlay::Record(float frameSeconds) {
    // A negative time counts as 0, so no bar can reach below the baseline.
    frameMilliseconds[next] = std::max(frameSeconds, 0.0f) * 1000.0f;
    // `next` is the slot to write; once the ring is full it is also the oldest frame, which the
    // following Record replaces.
    next = (next + 1) % HistoryFrames;
    count = std::min(count + 1, HistoryFrames);
}

float FrameTimeOverlay::Percentile(float share) const {
    // Besides giving 0 with no frames, this guarantees count >= 1, which the clamp below needs for
    // its bounds to be in order.
    if (count == 0) return 0.0f;
    // Until the ring is full, the kept frames are its first `count` slots.
    std::vector<float> sorted(frameMilliseconds, frameMilliseconds + count);
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest value with at least `share` of the frames at or below it.
    const std::size_t rank = static_cast<std::size_t>(std::ceil(share * static_cast<float>(count)));
    // With 120 frames, share 0.95 gives rank 114 and so index 113. An even count takes the lower
    // middle value as median: 4 frames give rank 2, index 1. Keeping the rank at 1 or more stops
    // the unsigned subtraction from wrapping.
    return sorted[std::clamp<std::size_t>(rank, 1, count) - 1];
}

float FrameTimeOverlay::MedianMilliseconds() const { return Percentile(0.5f); }
float FrameTimeOverlay::Percentile95Milliseconds() const { return Percentile(0.95f); }

namespace {
// The panel's layout, in pixels from its top-left corner: a 4-pixel border, the bars, then the
// figures on two lines under them; the panel grows to hold the figures whatever their width.
struct PanelLayout {
    char median[48];
    char p95[48];
    float lineHeight = 0.0f;
    glm::vec2 size{0.0f};
};

constexpr float BorderPixels = 4.0f;

PanelLayout Layout(float medianMilliseconds, float p95Milliseconds) {
    PanelLayout layout;
    std::snprintf(layout.median, sizeof(layout.median), "median %.1f ms", static_cast<double>(medianMilliseconds));
    std::snprintf(layout.p95, sizeof(layout.p95), "p95 %.1f ms", static_cast<double>(p95Milliseconds));
    const float textWidth =
        TextScale * static_cast<float>(std::max(stb_easy_font_width(layout.median), stb_easy_font_width(layout.p95)));
    layout.lineHeight = TextScale * static_cast<float>(stb_easy_font_height(layout.median));
    const float barsWidth = BarWidthPixels * static_cast<float>(FrameTimeOverlay::HistoryFrames);
    const float graphHeight = MaxBarMilliseconds * PixelsPerMillisecond;
    // The bars need 120 * 2 = 240 pixels, so the panel is at least 248 wide. In the height, 8 is
    // the gap above the figures, and the last 6 is the 2 pixels between the lines plus the 4-pixel
    // bottom border.
    layout.size = {std::max(barsWidth, textWidth) + 2.0f * BorderPixels,
                   BorderPixels + graphHeight + 8.0f + 2.0f * layout.lineHeight + 6.0f};
    return layout;
}
}  // namespace

void FrameTimeOverlay::SetPlacement(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 offsetPixels) {
    placementAnchor = anchor;
    placementPivot = pivot;
    placementOffset = offsetPixels;
}

glm::vec4 FrameTimeOverlay::PanelRect(int targetWidth, int targetHeight) const {
    const glm::vec2 size = Layout(MedianMilliseconds(), Percentile95Milliseconds()).size;
    const glm::vec2 target(static_cast<float>(targetWidth), static_cast<float>(targetHeight));
    // Rounding keeps the panel on whole pixels. Anchor and pivot (1, 0) with offset (-4, 4) hang
    // it from the top right: on a 1280-wide target a 248-wide panel starts at 1280 - 4 - 248 =
    // 1024.
    const glm::vec2 corner = glm::round(placementAnchor * target + placementOffset - placementPivot * size);
    return {corner.x, corner.y, size.x, size.y};
}

std::vector<OverlayVertex> FrameTimeOverlay::Build(int targetWidth, int targetHeight) const {
    std::vector<OverlayVertex> out;
    if (!visible || targetWidth <= 0 || targetHeight <= 0) return out;
    // PanelRect derives its size from the same two figures, so the text formatted here matches the
    // rectangle below.
    const PanelLayout layout = Layout(MedianMilliseconds(), Percentile95Milliseconds());
    const glm::vec4 panel = PanelRect(targetWidth, targetHeight);
    const float graphHeight = MaxBarMilliseconds * PixelsPerMillisecond;
    const float left = panel.x + BorderPixels;
    const float bottom = panel.y + BorderPixels + graphHeight;
    const float width = BarWidthPixels * static_cast<float>(HistoryFrames);
    AddRectangle(out, panel.x, panel.y, panel.x + panel.z, panel.y + panel.w, {0.0f, 0.0f, 0.0f, 0.6f});
    // Adding HistoryFrames before taking off `count` keeps the unsigned slot sum from going below
    // zero. With 3 frames kept, next is 3 and i = 0 gives slot 0; in a full ring with next at 5 it
    // gives slot 5, the oldest.
    for (std::size_t i = 0; i < count; ++i) {
        // Oldest on the left.
        const std::size_t slot = (next + HistoryFrames - count + i) % HistoryFrames;
        const float ms = frameMilliseconds[slot];
        const glm::vec4 colour = ms < BudgetMilliseconds          ? glm::vec4(0.2f, 0.9f, 0.3f, 1.0f)
                                 : ms < 2.0f * BudgetMilliseconds ? glm::vec4(1.0f, 0.85f, 0.2f, 1.0f)
                                                                  : glm::vec4(1.0f, 0.25f, 0.2f, 1.0f);
        const float x = left + BarWidthPixels * static_cast<float>(i);
        // Only the height is capped; the colour above uses the true time.
        const float height = std::min(ms, MaxBarMilliseconds) * PixelsPerMillisecond;
        AddRectangle(out, x, bottom - height, x + BarWidthPixels, bottom, colour);
    }
    // The line sits 16.67 * 3 = 50 pixels above the baseline, level with the top of a bar exactly
    // on budget.
    const float budgetY = bottom - BudgetMilliseconds * PixelsPerMillisecond;
    AddRectangle(out, left, budgetY, left + width, budgetY + 1.0f, {1.0f, 1.0f, 1.0f, 0.8f});
    AddText(out, left, bottom + 8.0f, layout.median, {1.0f, 1.0f, 1.0f, 1.0f});
    AddText(out, left, bottom + 8.0f + layout.lineHeight + 2.0f, layout.p95, {1.0f, 1.0f, 1.0f, 1.0f});
    return out;
}

void FrameTimeOverlay::Draw(Renderer& renderer, const RenderTarget& target) const {
    // Build would give an empty list anyway; leaving here also skips the renderer call.
    if (!visible) return;
    renderer.DrawOverlay(Build(target.width, target.height), target);
}

}  // namespace starlane
