// The settings fan-out driven by an animation controller: its boolean parameter "active" opens the
// fan (true) and closes it (false); the controller's transitions and clips do the motion.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Animator.h"

namespace starlane {

class configButtonAnim final : public Component {
public:
    /// The parameter that opens the fan.
    static constexpr const char* ActiveParameter = "active";

    /// The fan's animation controller (scene-set).
    Ref<ui::Animator> anim;

    /// Flips "active": opens a closed fan, closes an open one (the settings button).
    void OpenCloseConfig();
    /// Sets "active" to false (a button in the fan, a page change).
    void CloseMenu();
};

}  // namespace starlane
