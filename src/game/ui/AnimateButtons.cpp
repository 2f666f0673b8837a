#include "game/ui/AnimateButtons.h"

#include "engine/scene/Transform.h"

namespace starlane {

void AnimateButtons::OnEnable() {
    GetTransform().SetLocalPosition(-offset);
    StartRoutine(Slide());
}

Routine AnimateButtons::Slide() {
    co_await WaitForSeconds(secondsWait);
    const Vec3 step = offset / static_cast<float>(Steps);
    for (int i = 1; i <= Steps; ++i) {
        // The last step lands on 0 exactly: thirty float additions would leave a remainder.
        GetTransform().SetLocalPosition(i == Steps ? Vec3(0.0f) : GetTransform().LocalPosition() + step);
        co_await WaitForEndOfFrame();
    }
}

}  // namespace starlane
