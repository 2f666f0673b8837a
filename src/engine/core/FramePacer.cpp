#include "engine/core/FramePacer.h"

#include <cassert>

namespace starlane {

FramePacer::FramePacer(double framesPerSecond) : period(1.0 / framesPerSecond) {
    assert(framesPerSecond > 0.0 && "Give the pacer a frame rate above 0");
}

void FramePacer::Reset(double nowSeconds) {
    nextStart = nowSeconds + period;
    scheduled = true;
}

double FramePacer::WaitSeconds(double nowSeconds) {
    // The first frame, or far behind (a stall, a slow frame): the next frame starts now and the
    // grid goes on from there, no burst to catch up.
    if (!scheduled || nowSeconds > nextStart + period) {
        nextStart = nowSeconds;
        scheduled = true;
    }
    const double wait = nextStart > nowSeconds ? nextStart - nowSeconds : 0.0;
    nextStart += period;
    return wait;
}

}  // namespace starlane
