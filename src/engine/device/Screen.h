// The size of the game's screen (the window's drawable, or the headless frame) in pixels.
//
// The UI lays itself out against this size every frame and Input turns SDL's window points and
// normalised touch coordinates into pixels with it. Headless worlds keep the default portrait
// size until told otherwise; whoever owns the window calls SetSize when it changes.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/WorldSystem.h"

namespace starlane {

class Screen final : public WorldSystem {
public:
    /// Size of a headless screen, a portrait phone at half resolution.
    static constexpr int DefaultWidthPixels = 540;
    static constexpr int DefaultHeightPixels = 960;

    explicit Screen(World& owner) : WorldSystem(owner) {}

    /// Width and height in pixels (at least 1 each).
    int Width() const { return width; }
    int Height() const { return height; }
    Vec2 Size() const { return Vec2(static_cast<float>(width), static_cast<float>(height)); }
    /// Sets the size in pixels; values below 1 count as 1.
    void SetSize(int widthPixels, int heightPixels);
    /// Pixels per window point (1 on ordinary screens, 2 on most high-DPI ones); > 0.
    float PixelsPerPoint() const { return pixelsPerPoint; }
    void SetPixelsPerPoint(float scale) { pixelsPerPoint = scale > 0.0f ? scale : 1.0f; }

private:
    int width = DefaultWidthPixels;
    int height = DefaultHeightPixels;
    float pixelsPerPoint = 1.0f;
};

}  // namespace starlane
