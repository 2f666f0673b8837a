// Fades its own image out when enabled: white with alpha 1, half a second of game time, then the
// alpha falls by the frame time each frame while it is at least 0, and ends at exactly 0 (the
// object stays active). An object without an image is left alone.
//
// Traps:
// - The image's colour becomes white: give the picture its own colour through the base colour.
// - A faded-out image still catches the pointer unless it is no raycast target.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace starlane {

class FadeOut final : public Component {
public:
    /// Seconds at full alpha before the fade.
    static constexpr float HoldSeconds = 0.5f;

    /// The image on the own object, taken at each enabling.
    Ref<ui::Image> imgFade;

    void OnEnable() override;

private:
    Routine Lower();
};

}  // namespace starlane
