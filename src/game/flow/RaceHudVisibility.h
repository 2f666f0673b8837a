// Keeps the race page (place text, progress bar, countdown) off the screen whenever something
// else covers it: the race page shows only while the screen controller's page is Play and none of
// the pop-ups (the exit question, the consent question) is up. Without it the place text of the
// last race would show behind the results, the game-over page and the pop-ups.
//
// Sits on an object that stays active (the canvas); it decides after every frame's updates, so a
// page switched during the frame is drawn with the race page already right.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class RaceHudVisibility : public Component {
public:
    /// The race page's root (scene).
    Ref<GameObject> racePage;
    /// Pop-ups that cover the race page while they are active in the hierarchy (scene).
    std::vector<Ref<GameObject>> covers;

    /// Whether the race page should show now.
    bool RacePageWanted();
    void LateUpdate() override;
};

}  // namespace starlane
