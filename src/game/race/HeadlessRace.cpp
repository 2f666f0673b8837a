/*
 * Runs a whole race without a person at the controls and reports how it went. Run registers a
 * scene builder, loads the scene, starts the race through RaceManager and steps frames until the
 * race is over or time runs out. In each frame it notes which ships have reached the last gate
 * and, once the field is released, moves the player's ship through the on-screen joystick, as a
 * touch would. When set-up fails, error is filled and the report comes back without standings.
 */
#include "game/race/HeadlessRace.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/agents/BehaviourParameters.h"
#include "engine/agents/Policy.h"
#include "engine/agents/PolicyFile.h"
#include "engine/agents/RayPerceptionSensor.h"
#include "engine/agents/VectorSensor.h"
#include "engine/scene/World.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/content/LevelScene.h"
#include "game/content/ShipTemplates.h"
#include "game/core/SceneIndex.h"
#include "game/flow/GameManager.h"
#include "game/race/RaceManager.h"
#include "game/race/SpaceArea.h"
#include "game/ships/FollowSteering.h"
#include "game/ships/SpacePlayer.h"

namespace starlane {

namespace {

// The pilot's finger on the joystick; an id no real finger gets.
constexpr int PilotFingerId = 77;

// Holds the joystick at the given axes, as a finger at that offset from its centre would.
void HoldJoystick(ui::Joystick& joystick, float yaw, float pitch) {
    if (!joystick.IsActiveAndEnabled()) return;
    const ui::RectTransform* rect = joystick.GetComponent<ui::RectTransform>();
    if (!rect) return;
    const ui::Rect area = rect->ScreenRect();
    ui::PointerEventData finger;
    finger.pointerId = PilotFingerId;
    // An axis of 1 is half the joystick's size away from its centre: on an area 200 wide, yaw 0.5
    // puts the finger 50 to the right.
    finger.position = area.Center() + Vec2(yaw, pitch) * area.Size() * 0.5f;
    // Pressed only when no finger holds it, then dragged on each call, so a joystick that has let
    // go is taken up again by the next call.
    if (!joystick.IsHeld()) joystick.OnPointerDown(finger);
    joystick.OnDrag(finger);
}

// Maps one policy branch of three choices to an axis: 0 is neutral, 1 is +1 and 2 is -1.
float ChoiceToAxis(int choice) { return choice == 1 ? 1.0f : (choice == 2 ? -1.0f : 0.0f); }

}  // namespace

RaceReport HeadlessRace::Run(World& world, const LevelData& level, RacePilot pilot,
                             const std::filesystem::path& policyFile, std::string& error) {
    RaceReport report;
    report.seed = world.Seed();
    std::shared_ptr<const Policy> policy;
    if (pilot == RacePilot::Policy) {
        const int branches[2] = {3, 3};
        PolicyReadResult read = PolicyFile::Read(policyFile, ShipTemplates::ObservationCount, branches);
        if (!read.policy) {
            error = read.error;
            return report;
        }
        policy = std::make_shared<const Policy>(std::move(*read.policy));
    }

    // The builder stays registered (the next race reloads the scene): it owns what it uses.
    auto built = std::make_shared<LevelScene>();
    const std::string names = LevelScene::ReadNamesAsset(world);
    // The given level takes the scene index of level 1, whatever its own number is. The lambda
    // holds its own copies, so it still works after Run has returned.
    world.Scenes().Register(SceneIndex::OfLevel(1), level.name,
                            [built, level, names](World& w) { *built = LevelScene::Build(w, level, names); });
    world.LoadScene(SceneIndex::OfLevel(1));
    world.Frame();  // the track builds its gates, the controllers start
    LevelScene& scene = *built;
    SpaceArea& area = *scene.track.area;
    RaceManager& race = *scene.race;
    if (area.Checkpoints.empty() || area.startPositions.empty()) {
        error = "the level has no gates or no start positions";
        return report;
    }
    SpaceAgent& opponent = *scene.opponentTemplate->GetComponent<SpaceAgent>();
    // Has to be in place before StartRaceFunc, because that call creates the field.
    if (!scene.opponentTemplate->GetComponent<BehaviourParameters>()->GetPolicy()) opponent.heuristicSteering = FollowSteering::Steer;

    const double started = world.GetTime().Seconds();
    race.StartRaceFunc();
    SpacePlayer& player = *race.spacePlayer;
    if (policy) player.rayPerception = player.GetComponent<RayPerceptionSensor>();
    // StartRaceFunc has built the field by the time it returns. This copy keeps the ships at fixed
    // indices, which finishedAt and order share.
    const std::vector<Ref<SpaceAgent>> field = race.agentList;
    const float finishZ = area.Checkpoints.back()->GetTransform().Position().z;
    std::vector<std::optional<double>> finishedAt(field.size());
    double released = -1.0;
    VectorSensor sensor;
    PolicyWorkspace workspace;
    int choices[2] = {0, 0};

    auto begin = std::chrono::steady_clock::now();
    // A second bound beside the time limit: the number of default frames that fit into it, plus 10
    // to spare.
    const int maxFrames = static_cast<int>(TimeLimitSeconds / Time::DefaultFrameSeconds) + 10;
    world.RunUntil(
        [&] {
            ++report.frames;
            const double now = world.GetTime().Seconds();
            // StartRace clears gameOver once the countdown is over, so the first frame that sees
            // it clear marks the release; finish times count from there.
            if (released < 0.0 && scene.game && !scene.game->gameOver) released = now;
            bool allDone = true;
            for (std::size_t i = 0; i < field.size(); ++i) {
                SpaceAgent* ship = field[i].Get();
                // Noted once per ship, at frame resolution. A ship that never gets here keeps
                // allDone false, so the run then lasts until the time limit.
                if (!finishedAt[i] && ship && ship->GetTransform().Position().z >= finishZ) {
                    finishedAt[i] = now - std::max(released, started);
                }
                allDone = allDone && finishedAt[i].has_value();
            }
            // Before the release and after the player's finish the joystick is left alone.
            if (released >= 0.0 && !race.finished && race.joystick) {
                float yaw = 0.0f;
                float pitch = 0.0f;
                if (pilot == RacePilot::Follow) {
                    float actions[2] = {0.0f, 0.0f};
                    FollowSteering::Steer(player, actions);
                    pitch = actions[0];
                    yaw = actions[1];
                } else if (pilot == RacePilot::Policy) {
                    sensor.Clear();
                    player.ObserveTrack(sensor);
                    policy->Decide(sensor.Values(), choices, workspace);
                    pitch = ChoiceToAxis(choices[0]);
                    yaw = ChoiceToAxis(choices[1]);
                }
                if (pilot != RacePilot::Idle) HoldJoystick(*race.joystick, yaw, pitch);
            }
            return (allDone && race.finished) || now - started >= TimeLimitSeconds;
        },
        maxFrames);
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // Counts from the call of StartRaceFunc, so the countdown is included, unlike in the finish
    // times.
    report.gameSeconds = world.GetTime().Seconds() - started;
    report.finished = race.finished;
    // FinishAnimation writes this value; if the player did not finish, it is still the one from an
    // earlier race, or -1.
    report.lastPosition = world.Prefs().GetInt(RaceManager::LastPositionKey, -1);

    std::vector<std::size_t> order(field.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto z = [&](std::size_t i) { return field[i] ? field[i]->GetTransform().Position().z : -1e30f; };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (finishedAt[a] && finishedAt[b]) return *finishedAt[a] < *finishedAt[b];
        // At most one of the two has a time here, so a difference means that exactly one finished,
        // and it goes first. Times of 61.2, none and 60.9 rank as third, first, second ship; ships
        // without a time follow by z, destroyed ones last.
        if (finishedAt[a] != finishedAt[b]) return finishedAt[a].has_value();
        return z(a) > z(b);
    });
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        const std::size_t i = order[rank];
        RaceReport::Standing standing;
        standing.place = static_cast<int>(rank) + 1;
        standing.player = field[i].Get() == &player;
        standing.name = field[i] ? field[i]->agentName : "";
        standing.finishSeconds = finishedAt[i];
        standing.checkpoints = field[i] ? field[i]->NextCheckpointIndex : 0;
        report.standings.push_back(standing);
    }
    return report;
}

}  // namespace starlane
