// The pictures behind the UI's sprite names, drawn in code: no image files are shipped.
//
// Rounded panels ("button", "card", "box", "bar", "panel") and the rim "outline" are nine-slice sprites: their corners
// keep their size however the element is stretched. "circle", "joystick-background",
// "joystick-handle", "check" and "crown" are round or drawn shapes stretched over the element. An unknown
// name has no shape: the renderer draws a plain rectangle of the element's colour.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace starlane::ui {

struct SpriteShape {
    /// Width and height of the square picture, pixels.
    int size = 0;
    /// size x size x 4 bytes, straight alpha, rows from the top down; white where opaque, so the
    /// element's colour tints it.
    std::vector<std::uint8_t> rgba;
    /// Nine-slice border in picture pixels (0: stretch the whole picture).
    int border = 0;
};

class SpriteShapes {
public:
    /// The shape for a sprite name, or nothing for names without one.
    static std::optional<SpriteShape> Make(const std::string& name);
};

}  // namespace starlane::ui
