/*
 * Flies an icon as one coroutine per activation: OnEnable puts it at its parent's origin and
 * starts the flight, which scatters, homes and hands over to Arrive. Each frame moves the icon a
 * share of its remaining way, so it slows as it nears its target. Arrive hides the icon before it
 * reports to the game controller; with no controller the icon vanishes without a credit.
 */
#include "game/gadgets/SpawnDiamondSprite.h"

#include <cmath>

#include "engine/scene/World.h"
#include "game/core/Tags.h"
#include "game/flow/GameManager.h"

namespace starlane {

namespace {
Vec2 Lerp(Vec2 from, Vec2 to, float factor) { return from + (to - from) * Math::Clamp01(factor); }
Vec2 Flat(const Vec3& v) { return Vec2(v.x, v.y); }
}  // namespace

void SpawnDiamondSprite::OnEnable() {
    GetTransform().SetLocalPosition(Vec3(0.0f));
    StartRoutine(DiamondAnimation());
}

Routine SpawnDiamondSprite::DiamondAnimation() {
    World& world = GetWorld();
    Random& random = world.GetRandom();
    const int i = random.Range(-ScatterRange, ScatterRange);
    const int j = random.Range(-ScatterRange, ScatterRange);
    const Vec2 scatter(static_cast<float>(i), static_cast<float>(j));
    Transform& transform = GetTransform();
    for (int frame = 0; frame < ScatterFrames; ++frame) {
        // At 60 frames per second the share is 5/60, about 0.083, so 25 frames cover roughly 89%
        // of the way to the scatter point.
        const Vec2 at = Lerp(Flat(transform.LocalPosition()), scatter, world.GetTime().DeltaTime() * 5.0f);
        transform.SetLocalPosition(Vec3(at, 0.0f));
        co_await waitFrame;
    }
    for (int frame = 0; frame < HomeFrames; ++frame) {
        const float u = random.Range(5.0f, 10.0f);
        // Read anew each frame, so a moving meter is followed; with no meter the icon flies back
        // to its parent's origin.
        const Vec2 target = meter ? Flat(meter->GetTransform().LocalPosition()) : Vec2(0.0f);
        const Vec2 at = Lerp(Flat(transform.LocalPosition()), target, u * world.GetTime().DeltaTime());
        transform.SetLocalPosition(Vec3(at, 0.0f));
        if (std::fabs(at.x - target.x) < ArrivalDistance) {
            Arrive();
            co_return;
        }
        co_await waitFrame;
    }
    if (GetGameObject().ActiveInHierarchy()) Arrive();
}

void SpawnDiamondSprite::Arrive() {
    // Deactivating ends this routine at its next wait; the credit below still runs.
    GetGameObject().SetActive(false);
    GameManager* game = GameManager::Instance(GetWorld());
    if (!game) return;
    if (CompareTag(Tags::Diamond)) {
        game->OnCoinCollect(1);
    } else {
        game->OnKillCollect();
    }
}

}  // namespace starlane
