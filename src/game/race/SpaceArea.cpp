/*
 * Turns a spline path into a row of gates and gathers the grid's start positions. Start first
 * draws which waypoints carry activators, then walks the path in ascending order; MakeGate picks
 * each template and uses up the drawn waypoints as it meets them. The draws must come first, and
 * the ascending walk is what makes the activator count follow track order.
 */
#include "game/race/SpaceArea.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "game/core/SceneIndex.h"
#include "game/core/Tags.h"
#include "game/gadgets/AgentGadgetActivator.h"

namespace starlane {

void SpaceArea::Start() {
    World& world = GetWorld();
    Random& random = world.GetRandom();
    randomActivator.clear();
    rndHelper.clear();
    const int scene = world.Scenes().ActiveSceneIndex();
    if (scene != SceneIndex::FirstScene && scene != SceneIndex::BonusLevel) {
        agents = true;
        for (int i = 0; i < ActivatorCandidateCount; ++i) rndHelper.push_back(FirstActivatorCandidate + i);
        // One pass always; a second with probability 1/2 (the bound is drawn anew each pass).
        for (int j = 0; j < random.Range(1, 3); ++j) {
            int k = random.Range(0, static_cast<int>(rndHelper.size()));
            randomActivator.push_back(rndHelper[static_cast<std::size_t>(k)]);
            // Removing the drawn candidate keeps two activators off the same gate.
            rndHelper.erase(rndHelper.begin() + k);
        }
        // Gives 0, 1 or 2. A 0 never matches, since counting starts at 1, and a 2 matches nothing
        // when only one activator was drawn.
        feverA = random.Range(0, 3);
        counter = 0;
    }

    Checkpoints.clear();
    if (!racePath || !checkpointPrefab || !boostPrefab || !finishPrefab) {
        world.GetLog().Error("SpaceArea \"" + Name() + "\" lacks its path or a gate template: no gates built");
        return;
    }
    // For a path whose MaxPosition is 25, gates stand at waypoints 0 to 24 and 24 is the finish.
    const int n = static_cast<int>(racePath->MaxPosition());
    for (int p = 0; p < n; ++p) {
        GameObject& gate = MakeGate(p, n - 1);
        // The gate is parented first because waypoint positions are local to the path.
        gate.GetTransform().SetParent(&racePath->GetTransform(), false);
        gate.GetTransform().SetLocalPosition(racePath->waypoints[static_cast<std::size_t>(p)].position);
        gate.GetTransform().SetRotation(racePath->EvaluateOrientation(static_cast<float>(p)));
        Checkpoints.emplace_back(&gate);
    }

    startPositions.clear();
    if (spawnPointParent) {
        for (Transform* child : spawnPointParent->GetTransform().Children()) startPositions.emplace_back(child);
    }
}

GameObject& SpaceArea::MakeGate(int waypoint, int lastWaypoint) {
    World& world = GetWorld();
    if (waypoint == lastWaypoint) {
        // The finish keeps its template's tag and never gets an activator.
        return world.Instantiate(*finishPrefab);
    }
    // A boost gate can carry an activator too: waypoint 12 is also among the candidates.
    const bool boostGate = waypoint == FirstBoostWaypoint || waypoint == SecondBoostWaypoint;
    GameObject& gate = world.Instantiate(boostGate ? *boostPrefab : *checkpointPrefab);
    gate.SetTag(boostGate ? Tags::Boost : Tags::Checkpoint);
    auto drawn = std::find(randomActivator.begin(), randomActivator.end(), waypoint);
    if (drawn != randomActivator.end() && agents) {
        ++counter;
        randomActivator.erase(drawn);
        AgentGadgetActivator& activator = gate.AddComponent<AgentGadgetActivator>();
        activator.gadgetManger = gadgetManager;
        if (!fever && counter == feverA) {
            activator.fever = true;
            fever = true;
        }
    }
    return gate;
}

}  // namespace starlane
