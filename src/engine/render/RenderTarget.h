// Where a frame is drawn: a GL framebuffer (0 = a window's back buffer) and its size in pixels.
// Windows and offscreen contexts hand these out; they are only valid while their context is current.
#pragma once

#include <cstdint>

namespace starlane {

struct RenderTarget {
    std::uint32_t framebuffer = 0;
    /// Size in pixels (both > 0 for a usable target).
    int width = 0;
    int height = 0;

    float Aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

}  // namespace starlane
