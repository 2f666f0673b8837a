// A simple steering controller: drifts the ship toward its next checkpoint's centre. Used by
// `starlane fly --pilot follow`, by test flights and as the yardstick for the trained policy.
#pragma once

#include <span>

namespace starlane {

class SpaceAgent;

struct FollowSteering {
    /// Offsets (units) at which the input reaches full deflection sideways and vertically.
    static constexpr float FullYawOffset = 12.0f;
    static constexpr float FullPitchOffset = 8.0f;

    /// Writes pitch and yaw in [-1, 1] for `ship` toward its next checkpoint.
    static void Steer(SpaceAgent& ship, std::span<float> actions);
};

}  // namespace starlane
