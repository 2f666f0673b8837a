/*
 * Changes the world's time scale and writes the result to a label, if one is set. The scale is
 * read back from the world each time, so no copy is kept here.
 */
#include "game/ui/SwitchFrameRate.h"

#include <cmath>
#include <string>

#include "engine/scene/World.h"

namespace starlane {

void SwitchFrameRate::Awake() { GetWorld().DontDestroyOnLoad(GetGameObject()); }

void SwitchFrameRate::TimeScaleUp() {
    Time& time = GetWorld().GetTime();
    time.SetTimeScale(time.TimeScale() + 1.0f);
    Show();
}

void SwitchFrameRate::TimeScaleOne() {
    GetWorld().GetTime().SetTimeScale(1.0f);
    Show();
}

void SwitchFrameRate::Show() {
    if (!currentScale) return;
    const float scale = GetWorld().GetTime().TimeScale();
    const float whole = std::round(scale);
    // Near-whole scales print without decimals: 2 gives "2", while 1.5 gives "1.500000".
    currentScale->SetText(std::abs(scale - whole) < 1e-4f ? std::to_string(static_cast<long long>(whole))
                                                          : std::to_string(scale));
}

}  // namespace starlane
