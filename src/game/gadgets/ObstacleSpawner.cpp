/*
 * Makes the copies once at start, remembers each in made, and removes through that list whatever
 * is left when the spawner is destroyed.
 */
#include "game/gadgets/ObstacleSpawner.h"

#include "engine/scene/World.h"

namespace starlane {

void ObstacleSpawner::Start() { SpawnObstacles(); }

void ObstacleSpawner::SpawnObstacles() {
    const int points = static_cast<int>(spawnPointsObject.size());
    int n = obstacleValues.numberOfObstacles;
    if (n == 0) n = points;
    if (n <= 0 || points == 0 || !obstacleToSpawn) return;
    World& world = GetWorld();
    for (int k = 0; k < n; ++k) {
        // With 3 points and 7 copies the indices run 0, 1, 2, 0, 1, 2, 0. An unset point uses up
        // its turn without a copy, but leaves no gap in the numbering.
        const Ref<GameObject>& point = spawnPointsObject[static_cast<std::size_t>(k % points)];
        if (!point) continue;
        GameObject& copy = world.Instantiate(*obstacleToSpawn, point->GetTransform().Position(), Math::Identity());
        copy.SetName(obstacleValues.prefabName + std::to_string(instanceNumber));
        ++instanceNumber;
        copy.SetActive(true);
        made.emplace_back(&copy);
    }
}

void ObstacleSpawner::OnDestroy() {
    for (const Ref<GameObject>& copy : made) {
        if (copy) GetWorld().Destroy(*copy);
    }
}

}  // namespace starlane
