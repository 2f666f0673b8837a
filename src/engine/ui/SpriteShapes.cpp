#include "engine/ui/SpriteShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace starlane::ui {

namespace {

constexpr int Size = 64;

// Fills a picture from a coverage function (0..1 for each pixel centre), white with that alpha.
SpriteShape Paint(int border, const std::function<float(float x, float y)>& coverage) {
    SpriteShape shape;
    shape.size = Size;
    shape.border = border;
    shape.rgba.resize(static_cast<std::size_t>(Size) * Size * 4);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const float alpha =
                std::clamp(coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
            std::uint8_t* pixel = &shape.rgba[(static_cast<std::size_t>(y) * Size + static_cast<std::size_t>(x)) * 4];
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    return shape;
}

// Signed distance to a rounded square of the picture's size (negative inside).
float RoundedSquare(float x, float y, float radius) {
    const float half = Size / 2.0f;
    const float qx = std::abs(x - half) - (half - radius);
    const float qy = std::abs(y - half) - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Disc(float x, float y, float radius) { return std::hypot(x - Size / 2.0f, y - Size / 2.0f) - radius; }

// Distance from a point to a segment.
float Segment(float x, float y, float ax, float ay, float bx, float by) {
    const float dx = bx - ax;
    const float dy = by - ay;
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// Coverage of a shape from its signed distance: a one-pixel soft edge.
float Edge(float distance) { return 0.5f - distance; }

// Whether a point lies inside a polygon (even-odd rule).
bool InsidePolygon(float x, float y, const std::vector<std::array<float, 2>>& points) {
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const auto& a = points[i];
        const auto& b = points[j];
        if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) inside = !inside;
    }
    return inside;
}

// A crown: a band with three points, a ball on each (picture rows run down).
float Crown(float x, float y) {
    static const std::vector<std::array<float, 2>> Outline = {
        {6.0f, 54.0f}, {6.0f, 20.0f}, {20.0f, 36.0f}, {32.0f, 12.0f}, {44.0f, 36.0f}, {58.0f, 20.0f}, {58.0f, 54.0f}};
    // Four by four samples in the pixel for a smooth edge.
    int covered = 0;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const float sx = x - 0.5f + (static_cast<float>(i) + 0.5f) / 4.0f;
            const float sy = y - 0.5f + (static_cast<float>(j) + 0.5f) / 4.0f;
            covered += InsidePolygon(sx, sy, Outline) ? 1 : 0;
        }
    }
    float coverage = static_cast<float>(covered) / 16.0f;
    for (const auto& tip : {std::array<float, 2>{6.0f, 16.0f}, {32.0f, 8.0f}, {58.0f, 16.0f}})
        coverage = std::max(coverage, Edge(std::hypot(x - tip[0], y - tip[1]) - 5.0f));
    return coverage;
}

}  // namespace

std::optional<SpriteShape> SpriteShapes::Make(const std::string& name) {
    if (name == "button" || name == "card" || name == "box" || name == "bar" || name == "panel") {
        return Paint(20, [](float x, float y) { return Edge(RoundedSquare(x, y, 16.0f)); });
    }
    if (name == "outline") {
        // The rim of the rounded panel: the outline of a selected control.
        return Paint(20, [](float x, float y) { return Edge(std::abs(RoundedSquare(x, y, 16.0f) + 3.0f) - 3.0f); });
    }
    if (name == "circle" || name == "joystick-handle") {
        return Paint(0, [](float x, float y) { return Edge(Disc(x, y, 31.0f)); });
    }
    if (name == "joystick-background") {
        // A faint disc with a bright rim.
        return Paint(0, [](float x, float y) {
            const float d = Disc(x, y, 31.0f);
            const float rim = Edge(std::abs(d + 2.0f) - 2.0f);
            return std::max(rim, 0.35f * Edge(d));
        });
    }
    if (name == "check") {
        return Paint(0, [](float x, float y) {
            const float d =
                std::min(Segment(x, y, 12.0f, 34.0f, 26.0f, 48.0f), Segment(x, y, 26.0f, 48.0f, 52.0f, 16.0f));
            return Edge(d - 5.0f);
        });
    }
    if (name == "crown") return Paint(0, Crown);
    return std::nullopt;
}

}  // namespace starlane::ui
