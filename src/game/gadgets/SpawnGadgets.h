// The pickup placer of a level: at each race start it puts the obstacle pack of the player's
// sublevel into the level and strews between minPerPrefab and maxPerPrefab copies of each pickup
// template (gift boxes, diamonds, magnets) along the track; after a won race it removes them.
//
// Placement, in the placer's local space: ground placement (spawnOnGround) puts every copy at
// height groundY at a random x and z inside `bounds`; free placement puts it anywhere in the
// spherical shell from minDistance to maxDistance around the placer. Each copy is scaled by a
// random factor from minScale to maxScale times its template's own x scale, on all three axes.
//
// Traps:
// - Spawn does not remove the last race's pickups: a won race does that (DestroyAllGadgets);
//   a lost one is followed by a scene load, which removes everything.
// - A sublevel at or past the number of packs gets a pack drawn at random.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class SpawnGadgets : public Component {
public:
    /// An axis-aligned box by centre and size.
    struct Bounds {
        Vec3 center{0.0f};
        Vec3 size{0.0f};
        Vec3 Min() const { return center - size * 0.5f; }
        Vec3 Max() const { return center + size * 0.5f; }
    };
    /// The area of ground placement, set at each Spawn (x -32.5..12.5, y -2.5..32.5, z 0..6000).
    static constexpr Vec3 BoundsCenter{-10.0f, 15.0f, 3000.0f};
    static constexpr Vec3 BoundsSize{45.0f, 35.0f, 6000.0f};

    /// One obstacle pack template per sublevel.
    std::vector<Ref<GameObject>> ObstaclePack;
    /// The pack made for the current race.
    Ref<GameObject> obstacles;
    /// The pickup templates to strew; unset entries are skipped.
    std::vector<Ref<GameObject>> prefabs;
    /// Fewest and most copies of each template (both inclusive).
    int minPerPrefab = 30;
    int maxPerPrefab = 60;
    /// Range of the scale factor.
    float minScale = 5.0f;
    float maxScale = 20.0f;
    /// Range of the distance from the placer in free placement.
    float minDistance = 40.0f;
    float maxDistance = 2000.0f;
    /// Ground placement inside `bounds` at height groundY instead of free placement.
    bool spawnOnGround = false;
    float groundY = 0.0f;
    /// Every pickup made by the last Spawn (taken ones read as unset).
    std::vector<Ref<GameObject>> Gadgets;
    Bounds bounds;

    /// Furnishes the track for a race of this sublevel: its pack and the strewn pickups.
    void Spawn(int indexToSpawn);
    /// Makes pack n (a random one when n is past the last) at the world origin, active.
    void SpawnObstacles(int n);
    /// One copy of a pickup template, placed and scaled, active; a child of the placer.
    GameObject& SpawnGadget(const GameObject& prefab);
    /// Removes the pack and every pickup still on the track.
    void DestroyAllGadgets();
    /// A point drawn uniformly in the box (x, then y, then z).
    Vec3 RandomPointInBounds(const Bounds& box);

    /// Pickups placed by the last Spawn, and how many of them are gone (taken) by now.
    int PlacedCount() const { return static_cast<int>(Gadgets.size()); }
    int TakenCount() const;

private:
    /// Pickups gone when DestroyAllGadgets ran (-1 before): what the race took.
    int takenWhenCleared = -1;
};

}  // namespace starlane
