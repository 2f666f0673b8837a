/*
 * Watches the first touch frame by frame and presses the gadget button if the touch ends soon
 * enough.
 */
#include "game/gadgets/GadgetDetectTouch.h"

#include <cmath>

#include "engine/device/Haptics.h"
#include "engine/device/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

namespace starlane {

void GadgetDetectTouch::Update() {
    World& world = GetWorld();
    const Input& input = world.GetSystem<Input>();
    if (input.GetKeyDown(KeyCode::Space)) Tap();
    if (input.TouchCount() == 0) return;
    const Touch& touch = input.GetTouch(0);
    const float now = static_cast<float>(world.GetTime().FixedSeconds());
    switch (touch.phase) {
        case TouchPhase::Began:
            timeTouched = now;
            delta = StillTapSeconds;
            break;
        case TouchPhase::Moved:
            // The short limit stays for the rest of this touch, as a finger that rests again does
            // not restore the long one. A still touch of 1.2 s taps, but a moved one of 0.2 s does
            // not.
            delta = MovedTapSeconds;
            break;
        case TouchPhase::Ended:
            if (std::fabs(now - timeTouched) < delta) Tap();
            break;
        case TouchPhase::Stationary:
        case TouchPhase::Cancelled:
            break;
    }
}

void GadgetDetectTouch::Tap() {
    GetWorld().GetSystem<Haptics>().Selection();
    if (gadgetButton && gadgetButton->IsInteractable()) gadgetButton->OnClick().Invoke();
}

}  // namespace starlane
