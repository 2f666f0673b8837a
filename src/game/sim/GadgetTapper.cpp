/*
 * Turns the gadget button's readiness into an injected finger press, then a release on the next
 * call.
 */
#include "game/sim/GadgetTapper.h"

#include "engine/device/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

namespace starlane {

void GadgetTapper::Tap(World& world, const ui::Button* button) {
    if (!button) return;
    Input& input = world.GetSystem<Input>();
    const Vec2 spot(40.0f, 40.0f);
    // Comes before the readiness test, so a button that the tap disables still gets its finger up.
    if (fingerDown) {
        input.Inject(InputEvent::FingerUp(FingerId, spot));
        fingerDown = false;
        return;
    }
    const bool ready = button->GetGameObject().ActiveInHierarchy() && button->IsInteractable();
    if (!ready) {
        readySince = -1.0;
        return;
    }
    const double now = world.GetTime().Seconds();
    // Negative means no wait is running; losing readiness restarts the full delay.
    if (readySince < 0.0) readySince = now;
    if (now - readySince < DelaySeconds) return;
    input.Inject(InputEvent::FingerDown(FingerId, spot));
    fingerDown = true;
    readySince = -1.0;
}

}  // namespace starlane
