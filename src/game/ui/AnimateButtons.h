// Slides a menu button into place: when enabled it jumps to minus `offset` (local position), waits
// secondsWait, then moves back in 30 equal steps, one per frame (at the end of the frame), and
// ends exactly at local position 0 whatever the frame rate.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace starlane {

class AnimateButtons final : public Component {
public:
    /// Frames the slide takes.
    static constexpr int Steps = 30;

    /// Where the slide starts, as minus this local offset (units).
    Vec3 offset{0.0f};
    /// Seconds of game time before the slide.
    float secondsWait = 2.0f;

    void OnEnable() override;

private:
    Routine Slide();
};

}  // namespace starlane
