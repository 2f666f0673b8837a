#include "game/race/SoloFlight.h"

#include <chrono>

#include "engine/agents/BehaviourParameters.h"
#include "engine/scene/World.h"
#include "game/content/ShipTemplates.h"
#include "game/content/TrackScene.h"
#include "game/core/SceneIndex.h"
#include "game/race/SpaceArea.h"
#include "game/ships/FollowSteering.h"
#include "game/ships/SpaceAgent.h"

namespace starlane {

SoloFlightReport SoloFlight::Run(World& world, const LevelData& level, Steering steering,
                                 const std::filesystem::path& policyFile, std::string& error) {
    SoloFlightReport report;
    TrackScene scene;
    world.Scenes().Register(SceneIndex::OfLevel(1), level.name, [&scene, &level](World& w) {
        scene = TrackScene::Build(w, level);
    });
    world.LoadScene(SceneIndex::OfLevel(1));
    world.Frame();  // the track builds its gates
    SpaceArea& area = *scene.area;
    if (area.Checkpoints.empty() || area.startPositions.empty()) {
        error = "the level has no gates or no start positions";
        return report;
    }

    GameObject& shipTemplate = ShipTemplates::MakeOpponent(world);
    std::vector<Ref<GameObject>> models = ShipTemplates::MakeModels(world);
    shipTemplate.GetComponent<SpaceAgent>()->meshObject = models.front();
    if (steering == Steering::Policy) {
        error = shipTemplate.GetComponent<BehaviourParameters>()->LoadPolicy(policyFile);
        if (!error.empty()) return report;
    } else {
        shipTemplate.GetComponent<BehaviourParameters>()->behaviourType = BehaviourType::HeuristicOnly;
        if (steering == Steering::Follow) shipTemplate.GetComponent<SpaceAgent>()->heuristicSteering = FollowSteering::Steer;
    }
    const Vec3 start = area.startPositions.front()->Position();
    GameObject& shipObject = world.Instantiate(shipTemplate, start, Math::Identity(), &area.GetTransform());
    SpaceAgent& ship = *shipObject.GetComponent<SpaceAgent>();
    area.SetSpaceAgents();
    ship.ThawAgent();

    const float finishZ = area.Checkpoints.back()->GetTransform().Position().z;
    const double released = world.GetTime().Seconds();
    int lastIndex = ship.NextCheckpointIndex;
    bool wasBoosting = false;
    auto begin = std::chrono::steady_clock::now();
    world.RunUntil(
        [&] {
            const double now = world.GetTime().Seconds() - released;
            if (ship.NextCheckpointIndex != lastIndex) {
                lastIndex = ship.NextCheckpointIndex;
                report.checkpoints.push_back({lastIndex, now});
            }
            if (ship.boost && !wasBoosting) ++report.boosts;
            wasBoosting = ship.boost;
            report.seconds = now;
            report.finished = ship.GetTransform().Position().z >= finishZ;
            return report.finished || now >= TimeLimitSeconds || !shipObject.ActiveInHierarchy();
        },
        static_cast<int>(TimeLimitSeconds / Time::DefaultFrameSeconds) + 10);
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    report.distance = ship.GetTransform().Position().z - start.z;
    return report;
}

}  // namespace starlane
