// A kick of a camera's field of view, the way a lens widens for a burst of speed: up by `degrees`
// over `riseSeconds` (fast at first), held for `holdSeconds`, then eased back to nothing over
// `settleSeconds` (slow at both ends). A VirtualCamera plays one on top of its own lens.
#pragma once

namespace starlane {

struct FovKick {
    /// Extra field of view at the peak (unit: degrees).
    float degrees = 10.0f;
    /// Time to reach the peak, the time it is held, and the time to ease back (unit: s, >= 0).
    float riseSeconds = 0.12f;
    float holdSeconds = 0.4f;
    float settleSeconds = 0.9f;

    /// The whole kick's length (unit: s).
    float LengthSeconds() const { return riseSeconds + holdSeconds + settleSeconds; }
    /// Extra degrees `seconds` after the kick began: 0 before it and from its end on.
    float At(float seconds) const;
    /// The earliest time into the rise at which the kick gives `extraDegrees` (clamped to the
    /// peak), so a new kick can start from where a running one stands instead of dropping.
    float RiseTimeFor(float extraDegrees) const;
};

}  // namespace starlane
