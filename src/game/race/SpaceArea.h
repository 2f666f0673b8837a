// The race track of a level: its spline path, the gates built from the path's waypoints
// (checkpoints, two boost gates, the finish), the agent gadget activators on one or two early
// gates, and the start positions of the grid.
//
// The gates are children of the path object, one per waypoint used: for n = MaxPosition()
// (truncated), waypoints 0 .. n-1 get a gate, the last one the finish, 12 and 19 boost gates.
// Build index 0 (first scene) and 1 (bonus level) get no activators.
#pragma once

#include <vector>

#include "engine/rig/SplinePath.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class GadgetManager;

class SpaceArea : public Component {
public:
    // Waypoints that become boost gates.
    static constexpr int FirstBoostWaypoint = 12;
    static constexpr int SecondBoostWaypoint = 19;
    // Activators are drawn from waypoints 5 .. 14.
    static constexpr int FirstActivatorCandidate = 5;
    static constexpr int ActivatorCandidateCount = 10;

    /// The track's path.
    Ref<SplinePath> racePath;
    /// Its direct children, in order, are the start positions of the grid.
    Ref<GameObject> spawnPointParent;
    /// Templates of an ordinary checkpoint, a boost gate and the finish gate (tagged "finishline").
    Ref<GameObject> checkpointPrefab;
    Ref<GameObject> boostPrefab;
    Ref<GameObject> finishPrefab;
    /// The gadget controller, handed to every activator.
    Ref<GadgetManager> gadgetManager;
    /// Activators attached so far while the gates are built.
    int counter = 0;
    /// Which activator, counted in track order from 1, carries the fever flag; 0: none.
    int feverA = 0;
    /// Set in levels that place activators.
    bool agents = false;
    /// The children of spawnPointParent, in order.
    std::vector<Ref<Transform>> startPositions;
    /// The track trains the opponents: ships run the training rules.
    bool trainingMode = false;
    /// One gate per waypoint used, in track order, the finish last.
    std::vector<Ref<GameObject>> Checkpoints;
    /// The fever flag has been given to an activator.
    bool fever = false;
    /// Waypoint indices still waiting for an activator.
    std::vector<int> randomActivator;
    /// Candidate waypoint indices from which randomActivator is drawn.
    std::vector<int> rndHelper;

    /// Builds the gates, the activators and the start positions (once, before the first frame).
    void Start() override;

private:
    GameObject& MakeGate(int waypoint, int lastWaypoint);
};

}  // namespace starlane
