/*
 * Fills the track for one race and keeps count of what is taken from it. Spawn makes the obstacle
 * pack, then the pickups, all from the world's one random generator, so changing the order of
 * draws changes the layout. Gadgets holds references that read as unset once a pickup is
 * destroyed, and TakenCount counts those. DestroyAllGadgets stores that count first, so it still
 * answers after the clearing.
 */
#include "game/gadgets/SpawnGadgets.h"

#include "engine/scene/World.h"

namespace starlane {

void SpawnGadgets::Spawn(int indexToSpawn) {
    SpawnObstacles(indexToSpawn);
    Gadgets.clear();
    // Puts TakenCount back to counting live references instead of the stored result of an earlier
    // race.
    takenWhenCleared = -1;
    bounds = Bounds{BoundsCenter, BoundsSize};
    Random& random = GetWorld().GetRandom();
    for (const Ref<GameObject>& prefab : prefabs) {
        if (!prefab) continue;
        // The integer range leaves out its upper end, hence the + 1: 30 and 60 become Range(30,
        // 61), which can yield 60.
        const int n = random.Range(minPerPrefab, maxPerPrefab + 1);
        for (int i = 0; i < n; ++i) Gadgets.emplace_back(&SpawnGadget(*prefab));
    }
}

void SpawnGadgets::SpawnObstacles(int n) {
    if (ObstaclePack.empty()) return;
    const int count = static_cast<int>(ObstaclePack.size());
    if (n < 0 || n >= count) n = GetWorld().GetRandom().Range(0, count);
    const Ref<GameObject>& pack = ObstaclePack[static_cast<std::size_t>(n)];
    if (!pack) return;
    GameObject& made = GetWorld().Instantiate(*pack, Vec3(0.0f), Math::Identity());
    made.SetActive(true);
    obstacles = &made;
}

GameObject& SpawnGadgets::SpawnGadget(const GameObject& prefab) {
    World& world = GetWorld();
    Random& random = world.GetRandom();
    GameObject& copy = world.Instantiate(prefab);
    copy.SetActive(false);
    const float f = random.Range(minScale, maxScale) * prefab.GetTransform().LocalScale().x;
    copy.GetTransform().SetParent(&GetTransform(), false);
    Vec3 position(0.0f);
    if (spawnOnGround) {
        const Vec3 p = RandomPointInBounds(bounds);
        position = Vec3(p.x, groundY, p.z);
    } else {
        // Direction and distance are drawn separately, so pickups lie denser close to the placer
        // than far out.
        position = random.OnUnitSphere() * random.Range(minDistance, maxDistance);
    }
    copy.GetTransform().SetLocalScale(Vec3(f));
    copy.GetTransform().SetLocalRotation(Math::Identity());
    copy.GetTransform().SetLocalPosition(position);
    copy.SetActive(true);
    return copy;
}

void SpawnGadgets::DestroyAllGadgets() {
    World& world = GetWorld();
    // Must come before the destroying, or the pickups removed below would count as taken too.
    takenWhenCleared = TakenCount();
    if (obstacles) world.Destroy(*obstacles);
    obstacles = nullptr;
    for (const Ref<GameObject>& gadget : Gadgets) {
        if (gadget) world.Destroy(*gadget);
    }
}

Vec3 SpawnGadgets::RandomPointInBounds(const Bounds& box) {
    Random& random = GetWorld().GetRandom();
    const Vec3 lo = box.Min();
    const Vec3 hi = box.Max();
    const float x = random.Range(lo.x, hi.x);
    const float y = random.Range(lo.y, hi.y);
    const float z = random.Range(lo.z, hi.z);
    return Vec3(x, y, z);
}

int SpawnGadgets::TakenCount() const {
    if (takenWhenCleared >= 0) return takenWhenCleared;
    int taken = 0;
    for (const Ref<GameObject>& gadget : Gadgets) {
        if (!gadget) ++taken;
    }
    return taken;
}

}  // namespace starlane
