// The choice of the next control when a key, the d-pad or the stick points one way: among the
// controls whose centre lies ahead of the current one's (in the half-plane the direction points
// into), the one with the least cost, the distance along the direction plus twice the distance
// across it, so the control straight ahead wins over a nearer one off to the side.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace starlane::ui {

struct Navigation {
    /// Index into `rects` of the control reached from rects[from] toward `direction` (pixels, y up;
    /// any length > 0), or `from` when nothing lies that way.
    static int Next(const std::vector<Rect>& rects, int from, Vec2 direction);
    /// Index of the control to select on a page where nothing is selected: the one at the top, the
    /// left-most of those at the same height; -1 when `rects` is empty.
    static int First(const std::vector<Rect>& rects);
};

}  // namespace starlane::ui
