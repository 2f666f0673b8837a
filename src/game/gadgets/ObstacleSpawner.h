// Puts copies of one obstacle onto fixed spawn points when it starts: numberOfObstacles copies
// of its data asset (one per spawn point when that is 0), reusing the points in turn when there
// are more copies than points. Each copy is a root object named prefabName followed by
// instanceNumber, which counts on from copy to copy.
//
// The copies go when the spawner goes (they belong to the obstacle pack that carries it).
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/gadgets/ScriptableObstacle.h"

namespace starlane {

class ObstacleSpawner : public Component {
public:
    Ref<GameObject> obstacleToSpawn;
    ScriptableObstacle obstacleValues;
    /// The number in the next copy's name.
    int instanceNumber = 1;
    std::vector<Ref<GameObject>> spawnPointsObject;

    void Start() override;
    void OnDestroy() override;
    /// Makes the copies (called once, at start).
    void SpawnObstacles();

private:
    std::vector<Ref<GameObject>> made;
};

}  // namespace starlane
