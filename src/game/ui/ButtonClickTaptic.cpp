/*
 * Start adds a listener to the button on the same object, and each press then asks the Haptics
 * system for a selection pulse.
 */
#include "game/ui/ButtonClickTaptic.h"

#include "engine/device/Haptics.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

namespace starlane {

void ButtonClickTaptic::Start() {
    if (ui::Button* button = GetComponent<ui::Button>()) button->OnClick().AddListener(*this, [this] { BtnVibrate(); });
}

void ButtonClickTaptic::BtnVibrate() { GetWorld().GetSystem<Haptics>().Selection(); }

}  // namespace starlane
