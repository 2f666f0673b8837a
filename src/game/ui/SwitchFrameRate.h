// The time-scale switch for trying the game faster: TimeScaleUp() adds 1 to the world's time scale
// (no upper bound), TimeScaleOne() puts it back to 1; both show the scale in `currentScale`.
//
// Traps:
// - Its object is kept through scene loads (at creation), and so is the time scale; a level's
//   page that shows the scale sets `currentScale` again when it is built, since the old text goes
//   with the old scene.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace starlane {

class SwitchFrameRate final : public Component {
public:
    /// Shows the current time scale; may be absent.
    Ref<ui::Text> currentScale;

    void Awake() override;
    /// Time scale + 1, shown.
    void TimeScaleUp();
    /// Time scale = 1, shown.
    void TimeScaleOne();

private:
    void Show();
};

}  // namespace starlane
