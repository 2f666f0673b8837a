// A button's haptic tick: at start BtnVibrate() is added to the press of the button on its own
// object (when there is one). The pulse obeys the global haptics switch.
#pragma once

#include "engine/scene/Component.h"

namespace starlane {

class ButtonClickTaptic final : public Component {
public:
    void Start() override;
    /// Gives the Selection haptic.
    void BtnVibrate();
};

}  // namespace starlane
