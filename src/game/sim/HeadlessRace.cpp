#include "game/sim/HeadlessRace.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/agents/BehaviourParameters.h"
#include "engine/agents/RayPerceptionSensor.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/content/LevelScene.h"
#include "game/core/SceneIndex.h"
#include "game/flow/GameManager.h"
#include "game/gadgets/GadgetManager.h"
#include "game/gadgets/SpawnGadgets.h"
#include "game/race/RaceManager.h"
#include "game/race/SpaceArea.h"
#include "game/ships/FollowSteering.h"
#include "game/ships/SpacePlayer.h"
#include "game/sim/GadgetTapper.h"
#include "game/sim/JoystickPilot.h"
#include "game/sim/WallContactCounter.h"

namespace starlane {

namespace {

// A race under way: the scene, the field and what the run has seen so far.
struct RaceRun {
    std::shared_ptr<LevelScene> scene;
    RaceManager* race = nullptr;
    SpacePlayer* player = nullptr;
    /// The ships as the race lists them, the player among them.
    std::vector<Ref<SpaceAgent>> field;
    /// Game time when the race was started (the countdown begins).
    double started = 0.0;
    /// Per ship of the field: its wall counter and where it started.
    std::vector<Ref<WallContactCounter>> walls;
    std::vector<float> startZ;
};

// Builds the level scene and starts the race as the start button would; false with `error` set
// when the level cannot be raced.
bool StartRace(World& world, const LevelData& level, bool playerUsesPolicy, bool pickups, RaceRun& run,
               std::string& error) {
    // The builder stays registered (the next race reloads the scene): it owns what it uses.
    auto built = std::make_shared<LevelScene>();
    const std::string names = LevelScene::ReadNamesAsset(world);
    world.Scenes().Register(SceneIndex::OfLevel(1), level.name,
                            [built, level, names](World& w) { *built = LevelScene::Build(w, level, names); });
    world.LoadScene(SceneIndex::OfLevel(1));
    world.Frame();  // the track builds its gates, the controllers start
    run.scene = built;
    SpaceArea& area = *built->track.area;
    if (area.Checkpoints.empty() || area.startPositions.empty()) {
        error = "the level has no gates or no start positions";
        return false;
    }
    SpaceAgent& opponent = *built->opponentTemplate->GetComponent<SpaceAgent>();
    if (!built->opponentTemplate->GetComponent<BehaviourParameters>()->GetPolicy())
        opponent.heuristicSteering = FollowSteering::Steer;

    run.race = built->race.Get();
    run.started = world.GetTime().Seconds();
    if (!pickups && built->gadgets.placer) {
        built->gadgets.placer->prefabs.clear();
        built->gadgets.placer->ObstaclePack.clear();
    }
    run.race->StartRaceFunc();
    run.player = run.race->spacePlayer.Get();
    if (playerUsesPolicy) run.player->rayPerception = run.player->GetComponent<RayPerceptionSensor>();
    run.field = run.race->agentList;
    for (const Ref<SpaceAgent>& ship : run.field) {
        run.walls.emplace_back(ship ? &ship->GetGameObject().AddComponent<WallContactCounter>() : nullptr);
        run.startZ.push_back(ship ? ship->GetTransform().Position().z : 0.0f);
    }
    return true;
}

// Runs frames, the pilot on the joystick, until the player and every opponent have finished or
// the time limit has passed; notes each ship's finish.
void RunToTheEnd(World& world, RaceRun& run, JoystickPilot& pilot, RaceReport& report,
                 const std::function<void()>& afterFrame) {
    RaceManager& race = *run.race;
    GadgetTapper tapper;
    const auto begin = std::chrono::steady_clock::now();
    const int maxFrames = static_cast<int>(HeadlessRace::TimeLimitSeconds / Time::DefaultFrameSeconds) + 10;
    world.RunUntil(
        [&] {
            ++report.frames;
            if (afterFrame) afterFrame();
            const double now = world.GetTime().Seconds();
            const bool released = race.releaseSeconds.has_value();
            // Every ship has finished (by the race's own notes) or is out of the race.
            bool allDone = released;
            for (const Ref<SpaceAgent>& ship : run.field)
                allDone = allDone && (race.FinishSecondsOf(ship.Get()).has_value() || race.IsOut(ship.Get()));
            if (released && !race.finished && race.joystick) pilot.Steer(*run.player, *race.joystick);
            if (released && !race.finished && pilot.Kind() != Pilot::Idle && run.scene->gadgets.manager)
                tapper.Tap(world, run.scene->gadgets.manager->gadgetActivateBtn.Get());
            return (allDone && race.finished) || now - run.started >= HeadlessRace::TimeLimitSeconds;
        },
        maxFrames);
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    report.gameSeconds = world.GetTime().Seconds() - run.started;
    report.finished = race.finished;
    report.lastPosition = world.Prefs().GetInt(RaceManager::LastPositionKey, -1);
    if (const SpawnGadgets* placer = run.scene->gadgets.placer.Get()) {
        report.pickupsPlaced = placer->PlacedCount();
        report.pickupsTaken = placer->TakenCount();
    }
}

std::vector<std::string> GadgetNames(const std::vector<int>& codes) {
    std::vector<std::string> names;
    for (int code : codes) names.emplace_back(GadgetManager::ResultName(code));
    return names;
}

// The field in the game's own order: the results rows when the player has finished (a row
// shows a ship's name), else the race's live standings.
std::vector<std::size_t> GameOrder(const RaceRun& run, bool& fromResults) {
    const RaceManager& race = *run.race;
    const std::vector<Ref<SpaceAgent>>& field = run.field;
    std::vector<std::size_t> order;
    std::vector<bool> taken(field.size(), false);
    auto take = [&](std::size_t i) {
        if (taken[i]) return;
        taken[i] = true;
        order.push_back(i);
    };
    fromResults = race.finished;
    if (race.finished) {
        for (const Ref<ui::Text>& row : race.winnersNames) {
            if (!row || row->GetText().empty()) continue;
            for (std::size_t i = 0; i < field.size(); ++i) {
                if (!taken[i] && field[i] && field[i]->agentName == row->GetText()) {
                    take(i);
                    break;
                }
            }
        }
    } else {
        for (const Ref<SpaceAgent>& ship : race.sortedSpaceAgents) {
            for (std::size_t i = 0; i < field.size(); ++i) {
                if (ship && field[i].Get() == ship.Get()) take(i);
            }
        }
    }
    for (std::size_t i = 0; i < field.size(); ++i) take(i);  // ships the list does not show
    return order;
}

std::vector<RaceReport::Standing> Standings(const RaceRun& run, bool& fromResults) {
    const std::vector<Ref<SpaceAgent>>& field = run.field;
    std::vector<RaceReport::Standing> standings;
    const std::vector<std::size_t> order = GameOrder(run, fromResults);
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        const std::size_t i = order[rank];
        const SpaceAgent* ship = field[i].Get();
        RaceReport::Standing standing;
        standing.place = static_cast<int>(rank) + 1;
        standing.player = ship == run.player;
        standing.name = ship ? ship->agentName : "";
        standing.finishSeconds = run.race->FinishSecondsOf(ship);
        standing.checkpoints = ship ? ship->NextCheckpointIndex : 0;
        standing.wallContacts = run.walls[i] ? run.walls[i]->contacts : 0;
        standing.resets = ship ? ship->resetCount : 0;
        standing.distance = ship ? ship->GetTransform().Position().z - run.startZ[i] : 0.0f;
        if (ship) {
            standing.gadgetsDrawn = GadgetNames(ship->gadgetsDrawn);
            standing.gadgetsFired = GadgetNames(ship->gadgetsFired);
            standing.kills = ship->kills;
            standing.smashed = ship->smashed;
            if (standing.player && run.scene->game) standing.diamonds = run.scene->game->currentLevelDiamonds;
        }
        standings.push_back(standing);
    }
    return standings;
}

}  // namespace

RaceReport HeadlessRace::Run(World& world, const LevelData& level, Pilot pilot, const std::filesystem::path& policyFile,
                             std::string& error, bool pickups, const std::function<void()>& afterFrame) {
    RaceReport report;
    report.seed = world.Seed();
    std::shared_ptr<const Policy> policy;
    if (pilot == Pilot::Policy) {
        policy = JoystickPilot::ReadPolicy(policyFile, error);
        if (!policy) return report;
    }
    RaceRun run;
    if (!StartRace(world, level, policy != nullptr, pickups, run, error)) return report;
    JoystickPilot hand(pilot, policy);
    RunToTheEnd(world, run, hand, report, afterFrame);
    report.standings = Standings(run, report.fromResults);
    return report;
}

}  // namespace starlane
