// The motion and small effects of a level scene's start menu, placed on the pages LevelHud built:
// - the menu fades in at every showing (FadeAnimation over the page's children and grandchildren,
//   whose colours become base colours so the white fade keeps them) and fades out and hides
//   itself when a race starts (the screen controller starts its FadeOutDisable);
// - Play and the page buttons slide up into place (AnimateButtons), Play pulses (BtnPulse) with a
//   glow that flashes as the menu opens (FadeOut) and a ring that spreads from it when pressed and
//   destroys itself (DestroyAfterSeconds);
// - a banner along the foot fades in to its green (BannerAd);
// - the badges on the shop and map buttons bob, each from its own random point (Animator with
//   AnimationRandomStart);
// - the quick settings fan-out in the top left corner (configButtonAnim): sound and vibration,
//   each answered by a passing note (FadeInOut);
// - a holder of twinkling flares turning in front of the grid camera (RotateFlareHolder), shown
//   with the menu.
//
// Build() needs the page active (as LevelHud leaves it) and the screen controller wired; the page
// is switched off while the components are added, so each starts from its enabling as in the
// game, and on again at the end.
#pragma once

#include "engine/core/Math.h"

namespace starlane {

class GameManager;
class GameObject;
class World;
struct LevelHud;

struct MenuMotion {
    /// How far below their places the menu's buttons start (units) and when they set off (s).
    static constexpr float PlaySlideUnits = 160.0f;
    static constexpr float RowSlideUnits = 120.0f;
    static constexpr float PlaySlideWaitSeconds = 0.2f;
    static constexpr float RowSlideWaitSeconds = 0.3f;
    /// Each page button of the row sets off this much after the one to its left (s).
    static constexpr float RowStaggerSeconds = 0.08f;
    /// Where the flare holder keeps in front of the grid camera (world units).
    static constexpr Vec3 FlareOffset{0.0f, 9.0f, 45.0f};

    /// Places everything on the start menu of `hud`; `camera` is the grid camera.
    static void Build(World& world, const LevelHud& hud, GameManager& game, GameObject& camera);
};

}  // namespace starlane
