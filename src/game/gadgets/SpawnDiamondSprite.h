// A flying counter icon (a diamond, or a kill when not tagged "diamond"): each time its object
// is made active it starts at its parent's origin, scatters toward a random point for 25 frames,
// then homes on its counter `meter` for up to 200 frames, and arrives once it is within 2 units
// of the meter in x (or after the 200th frame). Arrival makes the object inactive and credits one
// diamond (OnCoinCollect(1)) or one kill (OnKillCollect()) through the screen controller.
//
// Traps:
// - The icon moves its Transform's local position in its parent's space toward the meter's local
//   position: the icon and its meter must share one parent space.
// - Activating an icon that is in flight does nothing (it is active already): pools hand out
//   only inactive icons.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace starlane {

class SpawnDiamondSprite : public Component {
public:
    /// Frames of the scatter, and the most frames of homing.
    static constexpr int ScatterFrames = 25;
    static constexpr int HomeFrames = 200;
    /// Scatter points are drawn in [-200, 200) on both axes (parent units).
    static constexpr int ScatterRange = 200;
    /// Distance in x at which the icon has arrived (parent units).
    static constexpr float ArrivalDistance = 2.0f;

    /// The counter the icon flies to.
    Ref<GameObject> meter;
    WaitForEndOfFrame waitFrame;

    void OnEnable() override;
    /// The flight; started when the object is made active.
    Routine DiamondAnimation();

private:
    void Arrive();
};

}  // namespace starlane
