/*
 * Counts frame time up to the next shot, then reuses one pooled missile by moving it to the gun.
 */
#include "game/gadgets/BonusLevelShooter.h"

#include "engine/scene/World.h"

namespace starlane {

void BonusLevelShooter::Start() {
    misilPool = GetWorld().Find(PoolName);
    if (!misilPool) GetWorld().GetLog().Error(std::string("bonus level gun: no scene object named ") + PoolName);
    timer = FirstShotSeconds;
}

void BonusLevelShooter::Update() {
    t += GetWorld().GetTime().DeltaTime();
    if (t > timer) {
        ShootFromPool();
        t = 0.0f;
        i += 1;
        timer = tTimer;
    }
}

void BonusLevelShooter::ShootFromPool() {
    if (!misilPool) return;
    Transform& pool = misilPool->GetTransform();
    if (pool.ChildCount() == 0) return;
    // Update only ever raises i, so it is wrapped here, before use: with four children, 4 becomes
    // 0.
    if (i >= pool.ChildCount()) i = 0;
    GameObject& missile = pool.GetChild(i).GetGameObject();
    // Switched off first, because activating a missile that is still active would do nothing.
    missile.SetActive(false);
    x = i % 2 == 1 ? SideOffset : -SideOffset;
    missile.GetTransform().SetPosition(GetTransform().Position() + Vec3(static_cast<float>(x), 0.0f, AheadOffset));
    missile.SetActive(true);
}

}  // namespace starlane
