#include "game/sim/SoloFlight.h"

#include <chrono>
#include <memory>

#include "engine/agents/BehaviourParameters.h"
#include "engine/onnx/PolicyModelFile.h"
#include "engine/scene/World.h"
#include "game/content/ShipTemplates.h"
#include "game/content/TrackScene.h"
#include "game/core/SceneIndex.h"
#include "game/race/SpaceArea.h"
#include "game/ships/FollowSteering.h"
#include "game/ships/SpaceAgent.h"
#include "game/sim/WallContactCounter.h"

namespace starlane {

namespace {

// A flight under way: the ships on the track and where they started.
struct Flight {
    struct Flyer {
        Ref<GameObject> object;
        SpaceAgent* ship;
        WallContactCounter* walls;
        Vec3 start;
    };
    std::vector<Flyer> flyers;
    float finishZ = 0.0f;
    /// Game time when the ships were released.
    double released = 0.0;
};

// Builds the track, puts `shipCount` ships flown by `pilot` on the grid and releases them;
// false with `error` set when that cannot be done.
bool SetUpFlight(World& world, const LevelData& level, Pilot pilot, const std::filesystem::path& policyFile,
                 int shipCount, Flight& flight, std::string& error) {
    // The builder stays registered in the world after this call: it owns what it uses.
    auto scene = std::make_shared<TrackScene>();
    world.Scenes().Register(SceneIndex::OfLevel(1), level.name,
                            [scene, level](World& w) { *scene = TrackScene::Build(w, level); });
    world.LoadScene(SceneIndex::OfLevel(1));
    world.Frame();  // the track builds its gates
    SpaceArea& area = *scene->area;
    if (area.Checkpoints.empty() || area.startPositions.empty()) {
        error = "the level has no gates or no start positions";
        return false;
    }
    if (shipCount < 1 || shipCount > static_cast<int>(area.startPositions.size())) {
        error = "the level has " + std::to_string(area.startPositions.size()) + " start positions, not room for " +
                std::to_string(shipCount) + " ships";
        return false;
    }

    // The policy, when flown, is the one asked for, not the default the template loads.
    GameObject& shipTemplate = ShipTemplates::MakeOpponent(world, {});
    std::vector<Ref<GameObject>> models = ShipTemplates::MakeModels(world);
    shipTemplate.GetComponent<SpaceAgent>()->meshObject = models.front();
    if (pilot == Pilot::Policy) {
        error = PolicyModelFile::Load(*shipTemplate.GetComponent<BehaviourParameters>(), policyFile);
        if (!error.empty()) return false;
    } else {
        shipTemplate.GetComponent<BehaviourParameters>()->behaviourType = BehaviourType::HeuristicOnly;
        if (pilot == Pilot::Follow) shipTemplate.GetComponent<SpaceAgent>()->heuristicSteering = FollowSteering::Steer;
    }
    for (int i = 0; i < shipCount; ++i) {
        const Vec3 start = area.startPositions[static_cast<std::size_t>(i)]->Position();
        GameObject& object = world.Instantiate(shipTemplate, start, Math::Identity(), &area.GetTransform());
        flight.flyers.push_back(
            {&object, object.GetComponent<SpaceAgent>(), &object.AddComponent<WallContactCounter>(), start});
    }
    area.SetSpaceAgents();
    for (Flight::Flyer& flyer : flight.flyers) flyer.ship->ThawAgent();
    flight.finishZ = area.Checkpoints.back()->GetTransform().Position().z;
    flight.released = world.GetTime().Seconds();
    return true;
}

// Runs frames until every ship has finished or the time limit has passed, noting ship 0's
// checkpoints and boosts and each ship's time.
void FlyToTheEnd(World& world, const Flight& flight, SoloFlightReport& report) {
    const std::vector<Flight::Flyer>& flyers = flight.flyers;
    report.ships.resize(flyers.size());
    SpaceAgent& lead = *flyers.front().ship;
    int lastIndex = lead.NextCheckpointIndex;
    bool wasBoosting = false;
    const auto begin = std::chrono::steady_clock::now();
    world.RunUntil(
        [&] {
            const double now = world.GetTime().Seconds() - flight.released;
            if (flyers.front().object && lead.NextCheckpointIndex != lastIndex) {
                lastIndex = lead.NextCheckpointIndex;
                report.checkpoints.push_back({lastIndex, now});
            }
            if (flyers.front().object && lead.boost && !wasBoosting) ++report.boosts;
            wasBoosting = flyers.front().object && lead.boost;
            bool allDone = now >= SoloFlight::TimeLimitSeconds;
            bool allFinished = true;
            for (std::size_t i = 0; i < flyers.size(); ++i) {
                SoloFlightReport::Ship& line = report.ships[i];
                if (line.finished || !flyers[i].object || !flyers[i].object->ActiveInHierarchy()) continue;
                line.seconds = now;
                line.finished = flyers[i].ship->GetTransform().Position().z >= flight.finishZ;
                allFinished = allFinished && line.finished;
            }
            return allDone || allFinished;
        },
        static_cast<int>(SoloFlight::TimeLimitSeconds / Time::DefaultFrameSeconds) + 10);
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// Each ship's distance, wall hits and resets; ship 0's figures become the report's own.
void ReportShips(const Flight& flight, SoloFlightReport& report) {
    for (std::size_t i = 0; i < flight.flyers.size(); ++i) {
        const Flight::Flyer& flyer = flight.flyers[i];
        if (!flyer.object) continue;
        SoloFlightReport::Ship& line = report.ships[i];
        line.distance = flyer.ship->GetTransform().Position().z - flyer.start.z;
        line.wallHits = flyer.walls->contacts;
        line.resets = flyer.ship->resetCount;
        line.gates = flyer.ship->NextCheckpointIndex;
    }
    const SoloFlightReport::Ship& first = report.ships.front();
    report.finished = first.finished;
    report.seconds = first.seconds;
    report.distance = first.distance;
    report.wallHits = first.wallHits;
    report.resets = first.resets;
}

}  // namespace

SoloFlightReport SoloFlight::Run(World& world, const LevelData& level, Pilot pilot,
                                 const std::filesystem::path& policyFile, std::string& error, int shipCount) {
    SoloFlightReport report;
    Flight flight;
    if (!SetUpFlight(world, level, pilot, policyFile, shipCount, flight, error)) return report;
    FlyToTheEnd(world, flight, report);
    ReportShips(flight, report);
    return report;
}

}  // namespace starlane
