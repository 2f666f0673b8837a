// The bonus level's gun: from its start it waits 5.5 s, then every `tTimer` seconds takes the
// next missile of the pool (the children of the scene object "MisilPool", in order, wrapping
// round) and fires it from just ahead of its own object, alternately left (-3, even children) and
// right (+3, odd children). A pool missile still flying when its turn comes again is taken back
// and starts over from the gun. BonusLevelTrigger disables the gun for good.
//
// Traps:
// - The pool is looked up by name at start: a scene without "MisilPool" gets a gun that never
//   fires (logged once).
// - Time is the frame's scaled time step, so the gun pauses with the game.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class GameObject;

class BonusLevelShooter : public Component {
public:
    /// Name of the scene object whose children are the pool missiles.
    static constexpr const char* PoolName = "MisilPool";
    /// Seconds from the gun's start to its first shot.
    static constexpr float FirstShotSeconds = 5.5f;
    /// Sideways offset of a shot (units; -x for even children, +x for odd ones).
    static constexpr int SideOffset = 3;
    /// How far ahead of the gun a shot starts (units along world +z).
    static constexpr float AheadOffset = 10.0f;

    /// The pool, found at start by PoolName.
    Ref<GameObject> misilPool;
    /// Seconds to wait before the next shot: FirstShotSeconds at start, then tTimer.
    float timer = FirstShotSeconds;
    /// Seconds between shots after the first (scene value).
    float tTimer = 1.0f;
    /// Seconds since the last shot (or since the start).
    float t = 0.0f;
    /// Index of the pool child to fire next.
    int i = 0;
    /// Side offset of the last shot: -3 or +3 (0 before the first).
    int x = 0;

    void Start() override;
    void Update() override;

    /// Fires pool child `i` (wrapped to 0 past the last child) from the gun.
    void ShootFromPool();
};

}  // namespace starlane
