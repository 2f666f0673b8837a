/*
 * Measures finger drags against remembered start points. GetPlayerInput passes the current touches
 * to ReadTouches, which updates the stored starts as it reads, so calls depend on earlier ones.
 */
#include "game/ships/Manager.h"

#include "engine/device/Input.h"
#include "engine/scene/World.h"

namespace starlane {

Manager* Manager::Instance(World& world) { return world.Instance<Manager>(); }

void Manager::Awake() {
    // A copy that fails to claim the instance must not be kept through scene loads.
    if (!GetWorld().ClaimInstance(*this)) return;
    GetWorld().DontDestroyOnLoad(GetGameObject());
}

void Manager::OnDestroy() { GetWorld().ReleaseInstance(*this); }

Vec3 Manager::GetPlayerInput() { return ReadTouches(GetWorld().GetSystem<Input>().Touches()); }

Vec3 Manager::ReadTouches(std::span<const Touch> touches) {
    Vec3 result(0.0f);
    for (const Touch& touch : touches) {
        if (touch.phase == TouchPhase::Began) {
            activeTouches[touch.fingerId] = touch.position;
            continue;
        }
        if (touch.phase == TouchPhase::Ended) {
            activeTouches.erase(touch.fingerId);
            continue;
        }
        // An existing start is kept. A finger down at x 100 and now at 250 gives 0.5 with maxMagni
        // 300.
        auto start = activeTouches.try_emplace(touch.fingerId, touch.position).first;
        const Vec2 drag = (touch.position - start->second) / maxMagni;
        result = Vec3(drag.x, drag.y, 0.0f);
        if (touch.phase == TouchPhase::Cancelled) activeTouches.erase(start);
    }
    return result;
}

}  // namespace starlane
