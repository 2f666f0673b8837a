/*
 * Loads a level into a world, puts ships on its start positions and runs frames until they are
 * done, collecting a report. The order matters: the scene must have run a frame before its gates
 * exist, the template must be set up before it is copied, and the ships must be thawed before the
 * clock starts. A condition called during the run records progress while ships fly, and the totals
 * are read afterwards.
 */
#include "game/race/SoloFlight.h"

#include <chrono>
#include <memory>

#include "engine/agents/BehaviourParameters.h"
#include "engine/scene/World.h"
#include "game/content/ShipTemplates.h"
#include "game/content/TrackScene.h"
#include "game/core/SceneIndex.h"
#include "game/race/SpaceArea.h"
#include "game/race/WallContactCounter.h"
#include "game/ships/FollowSteering.h"
#include "game/ships/SpaceAgent.h"

namespace starlane {

SoloFlightReport SoloFlight::Run(World& world, const LevelData& level, Steering steering,
                                 const std::filesystem::path& policyFile, std::string& error, int shipCount) {
    SoloFlightReport report;
    // The builder stays registered in the world after this call: it owns what it uses.
    auto scene = std::make_shared<TrackScene>();
    world.Scenes().Register(SceneIndex::OfLevel(1), level.name, [scene, level](World& w) {
        *scene = TrackScene::Build(w, level);
    });
    world.LoadScene(SceneIndex::OfLevel(1));
    world.Frame();  // the track builds its gates
    // The builder fills the scene in while it loads, so the area can't be read earlier.
    SpaceArea& area = *scene->area;
    if (area.Checkpoints.empty() || area.startPositions.empty()) {
        error = "the level has no gates or no start positions";
        return report;
    }
    // Each ship takes a start position of its own, so the count is bounded by them. At least one
    // is needed because the report reads the first ship.
    if (shipCount < 1 || shipCount > static_cast<int>(area.startPositions.size())) {
        error = "the level has " + std::to_string(area.startPositions.size()) + " start positions, not room for " +
                std::to_string(shipCount) + " ships";
        return report;
    }

    // The policy, when flown, is the one asked for, not the default the template loads.
    GameObject& shipTemplate = ShipTemplates::MakeOpponent(world, {});
    std::vector<Ref<GameObject>> models = ShipTemplates::MakeModels(world);
    shipTemplate.GetComponent<SpaceAgent>()->meshObject = models.front();
    if (steering == Steering::Policy) {
        error = shipTemplate.GetComponent<BehaviourParameters>()->LoadPolicy(policyFile);
        if (!error.empty()) return report;
    } else {
        // With no steering function set, the ship's heuristic writes no actions, which is the
        // flight without input.
        shipTemplate.GetComponent<BehaviourParameters>()->behaviourType = BehaviourType::HeuristicOnly;
        if (steering == Steering::Follow) shipTemplate.GetComponent<SpaceAgent>()->heuristicSteering = FollowSteering::Steer;
    }
    struct Flyer {
        Ref<GameObject> object;
        SpaceAgent* ship;
        WallContactCounter* walls;
        Vec3 start;
    };
    std::vector<Flyer> flyers;
    for (int i = 0; i < shipCount; ++i) {
        const Vec3 start = area.startPositions[static_cast<std::size_t>(i)]->Position();
        // The area must be the parent, as a ship finds its track by searching upward from itself.
        GameObject& object = world.Instantiate(shipTemplate, start, Math::Identity(), &area.GetTransform());
        flyers.push_back({&object, object.GetComponent<SpaceAgent>(), &object.AddComponent<WallContactCounter>(), start});
    }
    area.SetSpaceAgents();
    // Ships come out of initialisation frozen and would not move without this.
    for (Flyer& flyer : flyers) flyer.ship->ThawAgent();
    report.ships.resize(flyers.size());

    // The track runs along world z and the finish is the last gate, so passing its z counts as
    // finishing even away from its centre.
    const float finishZ = area.Checkpoints.back()->GetTransform().Position().z;
    const double released = world.GetTime().Seconds();
    SpaceAgent& lead = *flyers.front().ship;
    int lastIndex = lead.NextCheckpointIndex;
    bool wasBoosting = false;
    auto begin = std::chrono::steady_clock::now();
    world.RunUntil(
        [&] {
            const double now = world.GetTime().Seconds() - released;
            // The reference is tested first because the lead ship may be destroyed during the
            // flight, and its plain pointer would then be invalid.
            if (flyers.front().object && lead.NextCheckpointIndex != lastIndex) {
                lastIndex = lead.NextCheckpointIndex;
                report.checkpoints.push_back({lastIndex, now});
            }
            // Counts the change from off to on, so a boost that is prolonged while running counts
            // once.
            if (flyers.front().object && lead.boost && !wasBoosting) ++report.boosts;
            wasBoosting = flyers.front().object && lead.boost;
            bool allDone = now >= TimeLimitSeconds;
            bool allFinished = true;
            for (std::size_t i = 0; i < flyers.size(); ++i) {
                SoloFlightReport::Ship& line = report.ships[i];
                // A finished ship keeps its time, and one that is gone or inactive keeps its last
                // values. Neither holds up the others: if none is left to wait for, the run ends.
                if (line.finished || !flyers[i].object || !flyers[i].object->ActiveInHierarchy()) continue;
                line.seconds = now;
                line.finished = flyers[i].ship->GetTransform().Position().z >= finishZ;
                allFinished = allFinished && line.finished;
            }
            return allDone || allFinished;
        },
        static_cast<int>(TimeLimitSeconds / Time::DefaultFrameSeconds) + 10);
    // Real elapsed time, unlike the other durations, which are game time.
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    for (std::size_t i = 0; i < flyers.size(); ++i) {
        if (!flyers[i].object) continue;
        SoloFlightReport::Ship& line = report.ships[i];
        // Net progress along z from the ship's own start, so sideways drift adds nothing.
        line.distance = flyers[i].ship->GetTransform().Position().z - flyers[i].start.z;
        line.wallHits = flyers[i].walls->contacts;
        line.resets = flyers[i].ship->resetCount;
    }
    // The summary fields repeat the first ship, the same one whose checkpoints and boosts were
    // recorded.
    const SoloFlightReport::Ship& first = report.ships.front();
    report.finished = first.finished;
    report.seconds = first.seconds;
    report.distance = first.distance;
    report.wallHits = first.wallHits;
    report.resets = first.resets;
    return report;
}

}  // namespace starlane
