/*
 * Turns a screen size into pixels per unit from its ratios to the reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace starlane::ui {

float CanvasScaler::ScaleFactor(Vec2 screenPixels) const {
    assert(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f &&
           "CanvasScaler: give the reference resolution a positive width and height");
    if (matchMode == ScreenMatchMode::Expand)
        return std::min(screenPixels.x / referenceResolution.x, screenPixels.y / referenceResolution.y);
    // Blending logarithms gives a geometric mean: ratios 4 and 1 at match 0.5 give 2, where a
    // plain average gives 2.5.
    const float byWidth = std::log(screenPixels.x / referenceResolution.x);
    const float byHeight = std::log(screenPixels.y / referenceResolution.y);
    return std::exp(byWidth + (byHeight - byWidth) * matchWidthOrHeight);
}

}  // namespace starlane::ui
