// An axis-aligned rectangle: corner (x, y) with the smallest coordinates, and its size.
//
// In the UI, pixel rectangles have their origin at the bottom-left corner of the screen with y
// running up (the space of touch positions); a renderer with a top-left origin flips y.
#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace starlane::ui {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    Vec2 Min() const { return Vec2(x, y); }
    Vec2 Max() const { return Vec2(x + width, y + height); }
    Vec2 Size() const { return Vec2(width, height); }
    Vec2 Center() const { return Vec2(x + width * 0.5f, y + height * 0.5f); }
    /// Whether a point lies inside; the lower and left edges count, the upper and right do not,
    /// so a point on the line between two neighbours belongs to exactly one.
    bool Contains(Vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    /// The overlap of two rectangles (zero size when they do not overlap).
    static Rect Intersect(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.x, b.x);
        const float y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.XMax(), b.XMax());
        const float y1 = std::min(a.YMax(), b.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    /// The rectangle spanned by two corners in any order.
    static Rect FromCorners(Vec2 a, Vec2 b) {
        const Vec2 low = glm::min(a, b);
        const Vec2 high = glm::max(a, b);
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

}  // namespace starlane::ui
