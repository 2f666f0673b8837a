/*
 * Picks controls by their rectangles alone and returns indices into the caller's list, keeping no
 * state between calls. Next scores each candidate by its centre, while First compares top edges.
 */
#include "engine/ui/Navigation.h"

#include <cmath>
#include <limits>

namespace starlane::ui {

int Navigation::Next(const std::vector<Rect>& rects, int from, Vec2 direction) {
    // Also keeps a zero direction away from normalize, which would divide by zero.
    if (from < 0 || from >= static_cast<int>(rects.size()) || glm::length(direction) <= 0.0f) return from;
    const Vec2 along = glm::normalize(direction);
    const Vec2 across(-along.y, along.x);
    const Vec2 start = rects[static_cast<std::size_t>(from)].Center();
    int best = from;
    float bestCost = std::numeric_limits<float>::infinity();
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        if (i == from) continue;
        const Vec2 offset = rects[static_cast<std::size_t>(i)].Center() - start;
        const float ahead = glm::dot(offset, along);
        if (ahead <= 0.5f) continue;  // beside or behind
        // A control 100 straight ahead costs 100; one 60 ahead and 30 aside costs 60 + 2 x 30 =
        // 120 and loses. Equal costs keep the lower index.
        const float cost = ahead + 2.0f * std::abs(glm::dot(offset, across));
        if (cost < bestCost) {
            bestCost = cost;
            best = i;
        }
    }
    return best;
}

int Navigation::First(const std::vector<Rect>& rects) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        if (best < 0) {
            best = i;
            continue;
        }
        const Rect& r = rects[static_cast<std::size_t>(i)];
        const Rect& b = rects[static_cast<std::size_t>(best)];
        const float top = r.YMax();
        const float bestTop = b.YMax();
        // Tops within half a pixel count as one row, so rounding in the layout does not decide
        // over left and right.
        if (top > bestTop + 0.5f || (std::abs(top - bestTop) <= 0.5f && r.x < b.x)) best = i;
    }
    return best;
}

}  // namespace starlane::ui
