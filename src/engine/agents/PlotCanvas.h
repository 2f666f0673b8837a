// A small RGB drawing surface for charts written as PNG: filled rectangles, thick line segments
// and text in a built-in 5x7 bitmap font (digits, capitals and a few signs; other characters
// leave a blank), row by row from the top.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace starlane {

class PlotCanvas {
public:
    struct Colour {
        std::uint8_t r, g, b;
    };
    /// The house colours of every chart: the paper, axes and labels, grid lines, the main series.
    static constexpr Colour Paper{255, 255, 255};
    static constexpr Colour Ink{40, 40, 40};
    static constexpr Colour Grid{225, 225, 225};
    static constexpr Colour Series{30, 90, 200};
    /// Pixels of one character cell, at the default text scale.
    static constexpr int FontScale = 2;

    /// A canvas of `width` x `height` pixels filled with `background`.
    PlotCanvas(int width, int height, Colour background);

    int Width() const { return width; }
    int Height() const { return height; }
    /// One pixel; outside the canvas it is ignored.
    void Set(int x, int y, Colour colour);
    /// The rectangle between two corners, both included.
    void Rect(int x0, int y0, int x1, int y1, Colour colour);
    /// A two-pixel-thick line, stepped along its longer axis.
    void Segment(int x0, int y0, int x1, int y1, Colour colour);
    /// Width of `text` in pixels.
    static int TextWidth(std::string_view text) { return static_cast<int>(text.size()) * 6 * FontScale; }
    /// Text with its top-left corner at (x, y).
    void Text(int x, int y, std::string_view text, Colour colour);
    /// RGB bytes, row by row from the top.
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }
    /// Writes the canvas as a PNG; returns an error text, empty on success.
    std::string WritePng(const std::filesystem::path& path) const;

private:
    int width;
    int height;
    std::vector<std::uint8_t> pixels;
};

}  // namespace starlane
