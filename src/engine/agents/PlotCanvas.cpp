/*
 * Draws into an RGB byte buffer and hands it to stb_image_write to be stored as a PNG. Segment and
 * Text build on Rect, and Rect on Set, so the single bounds test in Set clips every shape. Pixels
 * are overwritten without blending, so what is drawn later covers what was drawn before: grid
 * lines belong before the series.
 */
#include "engine/agents/PlotCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Static, so another module that also builds the writer into the engine does not clash at link.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
// The writer's own code trips GCC's flow-based null check after inlining; the warning is not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace starlane {

namespace {

// 5x7 glyphs, one string per row, '#' lit. Only what the labels need.
struct Glyph {
    char c;
    // Each row needs five characters, since Text reads columns 0 to 4 without looking for the end
    // of the string.
    const char* rows[7];
};

// Text scans the whole table for each character, so the order is free. A label that needs a new
// sign, or a lower-case letter, needs an entry here or it shows a gap.
constexpr Glyph Glyphs[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
    {'%', {"##  #", "##  #", "   # ", "  #  ", " #   ", "#  ##", "#  ##"}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"}},
};

}  // namespace

// Rows are packed without padding at three bytes per pixel: a 4 x 2 canvas holds 24 bytes.
PlotCanvas::PlotCanvas(int canvasWidth, int canvasHeight, Colour background)
    : width(canvasWidth), height(canvasHeight), pixels(static_cast<std::size_t>(canvasWidth * canvasHeight * 3)) {
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = background.r;
        pixels[i + 1] = background.g;
        pixels[i + 2] = background.b;
    }
}

void PlotCanvas::Set(int x, int y, Colour colour) {
    // Without this test, x == width would land on the first pixel of the next row, and other stray
    // coordinates outside the buffer.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // On a canvas 10 pixels wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 3 = 69.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    pixels[at] = colour.r;
    pixels[at + 1] = colour.g;
    pixels[at + 2] = colour.b;
}

// The corners may come in either order, and equal corners give one pixel. Parts outside the canvas
// are still visited and then dropped by Set, so the cost follows the requested size, not the
// visible one.
void PlotCanvas::Rect(int x0, int y0, int x1, int y1, Colour colour) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Set(x, y, colour);
    }
}

void PlotCanvas::Segment(int x0, int y0, int x1, int y1, Colour colour) {
    // One step per pixel of the longer axis leaves no gaps. From (0, 0) to (4, 2) there are 4
    // steps: x rises by 1 each time and y rounds to 0, 1, 1, 2, 2.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int s = 0; s <= steps; ++s) {
        // When both ends coincide there are no steps to divide by; t = 0 then draws a single dot.
        const float t = steps == 0 ? 0.0f : static_cast<float>(s) / static_cast<float>(steps);
        const int x = x0 + static_cast<int>(std::lround(t * static_cast<float>(x1 - x0)));
        const int y = y0 + static_cast<int>(std::lround(t * static_cast<float>(y1 - y0)));
        // The 2 x 2 dot extends right and down from the point, so a line reaches one pixel past
        // its larger coordinates.
        Rect(x, y, x + 1, y + 1, colour);
    }
}

void PlotCanvas::Text(int x, int y, std::string_view text, Colour colour) {
    for (char c : text) {
        for (const Glyph& glyph : Glyphs) {
            if (glyph.c != c) continue;
            for (int row = 0; row < 7; ++row) {
                for (int col = 0; col < 5; ++col) {
                    if (glyph.rows[row][col] != '#') continue;
                    // Each lit font pixel becomes a square of FontScale pixels a side; the - 1 is
                    // there because Rect includes both corners. At scale 2, column 3 covers x + 6
                    // and x + 7.
                    Rect(x + col * FontScale, y + row * FontScale, x + col * FontScale + FontScale - 1,
                         y + row * FontScale + FontScale - 1, colour);
                }
            }
        }
        // Five glyph columns plus one of spacing, also for characters that have no glyph.
        // TextWidth uses the same 6, so the two must change together.
        x += 6 * FontScale;
    }
}

std::string PlotCanvas::WritePng(const std::filesystem::path& path) const {
    // The last argument is the length of a row in bytes and has to match the unpadded rows of the
    // buffer.
    if (stbi_write_png(path.string().c_str(), width, height, 3, pixels.data(), width * 3) == 0)
        return "cannot write the chart " + path.string();
    return {};
}

}  // namespace starlane
