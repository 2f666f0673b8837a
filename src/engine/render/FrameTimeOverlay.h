// A developer overlay: the last frame times as bars, with the median and 95th percentile.
//
// Record() every frame; Draw() after the frame is rendered and before it is presented. Hidden
// until toggled (HandleKey with ToggleKey, F3). Bars are green under 16.7 ms, yellow under
// 33.3 ms, red above; the line marks 16.7 ms. The panel keeps its size in pixels and sits where
// SetPlacement puts it (top left, 4 pixels in, unless told otherwise), so a game can keep it off
// its interface.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace starlane {

class FrameTimeOverlay {
public:
    /// SDL key code that toggles the overlay (F3).
    static const int ToggleKey;
    /// Frames kept and drawn as bars.
    static constexpr std::size_t HistoryFrames = 120;

    /// Shows or hides it; whether it is shown.
    void Toggle() { visible = !visible; }
    void SetVisible(bool show) { visible = show; }
    bool Visible() const { return visible; }
    /// Toggles when `sdlKeyCode` is ToggleKey; returns whether it was.
    bool HandleKey(int sdlKeyCode);

    /// Adds one frame's time (unit: s, >= 0).
    void Record(float frameSeconds);
    std::size_t FrameCount() const { return count; }
    /// Median and 95th percentile of the kept frames (unit: ms; 0 with none).
    float MedianMilliseconds() const;
    float Percentile95Milliseconds() const;

    /// Puts the panel's point `pivot` (fractions of the panel, x right, y down) at the target's
    /// point `anchor` (fractions of the target, x right, y down) plus `offsetPixels`.
    void SetPlacement(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 offsetPixels);
    /// The panel on a target of this size: its top-left corner (x, y, pixels from the target's
    /// top-left, y down) and its width and height (z, w); shown or not.
    glm::vec4 PanelRect(int targetWidth, int targetHeight) const;

    /// The overlay's triangles for a target of this size (pixels, y down); empty when hidden.
    std::vector<OverlayVertex> Build(int targetWidth, int targetHeight) const;
    /// Draws it over the target's current frame when shown.
    void Draw(Renderer& renderer, const RenderTarget& target) const;

private:
    float Percentile(float share) const;

    float frameMilliseconds[HistoryFrames] = {};
    std::size_t next = 0;
    std::size_t count = 0;
    bool visible = false;
    glm::vec2 placementAnchor{0.0f};
    glm::vec2 placementPivot{0.0f};
    glm::vec2 placementOffset{4.0f};
};

}  // namespace starlane
