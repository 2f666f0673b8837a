/*
 * Evaluates a camera kick's curve at a given time and inverts its rising part, so a new kick can
 * start partway up.
 */
#include "engine/rig/FovKick.h"

#include <algorithm>
#include <cmath>

namespace starlane {

float FovKick::At(float seconds) const {
    if (seconds < 0.0f || seconds >= LengthSeconds()) return 0.0f;
    if (seconds < riseSeconds) {
        const float u = seconds / riseSeconds;
        return degrees * (1.0f - (1.0f - u) * (1.0f - u));  // eased out: quick off the mark
    }
    const float settling = seconds - riseSeconds - holdSeconds;
    if (settling < 0.0f) return degrees;
    const float u = settling / settleSeconds;
    return degrees * (1.0f - u * u * (3.0f - 2.0f * u));  // smoothstep back to 0
}

float FovKick::RiseTimeFor(float extraDegrees) const {
    if (degrees <= 0.0f || extraDegrees <= 0.0f) return 0.0f;
    const float share = std::min(extraDegrees / degrees, 1.0f);
    // Inverts the ease-out in At(): with 10 degrees over 0.12 s, 7.5 extra gives share 0.75, root
    // 0.5 and 0.06 s.
    return riseSeconds * (1.0f - std::sqrt(1.0f - share));
}

}  // namespace starlane
