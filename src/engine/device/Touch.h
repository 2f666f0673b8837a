// One finger on the screen during one frame, as Input reports it.
#pragma once

#include "engine/core/Math.h"

namespace starlane {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    /// Small id, the lowest one free when the finger went down; reused after the finger is gone.
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    /// Pixels, origin bottom-left, y up.
    Vec2 position{0.0f};
    /// Movement since the previous frame, pixels (zero in the frame the finger went down).
    Vec2 deltaPosition{0.0f};
    /// Where the finger went down, pixels.
    Vec2 startPosition{0.0f};
    /// Whether this finger is the mouse (left button held).
    bool isMouse = false;
};

}  // namespace starlane
