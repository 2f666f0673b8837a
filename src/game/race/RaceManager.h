// The race controller of a level scene: sets up the field of each race, starts it with the
// countdown, keeps the standings, the progress bar, its two markers and the leader's crown, and
// runs the finish.
//
// One race: StartRaceFunc() -> SetAgentStartPosition() (old ships gone, the player's ship active
// and frozen, the opponents inactive) -> StartRace() routine (countdown, every ship thawed,
// gameOver cleared, the crown made) -> every frame the progress and the finish test, every 20th
// frame the places, every 300th the catch-up -> FinishAnimation() (results rows, "lastPosition",
// OnLevelWin). Each ship's finish time is noted as it crosses the finish (RecordFinish); the
// results rows list the ships in the order they finished, then those still racing, and keep
// filling in times as the ships behind the player come home.
//
// Traps:
// - Places lag one standings update behind: an update sorts by the positions recorded at the
//   previous one, then records the new positions.
// - onlyNpcAgentsList is one shared list: the countdown's opponentNames and the gadget
//   controller's agentList are this object, and the gadget controller shortens it.
// - agentNames is the name pool of the single CSVnames instance: names drawn are gone for the
//   rest of the run.
// - The per-frame work idles while the screen controller's gameOver is set.
// - Opponents fly models in colour schemes other than the player's (and, while schemes last,
//   other than each other's); the draw is one random pick among those models.
// - Ship templates are copied inactive so a ship initialises only after the controller has
//   filled in its fields; the controller clears a template's own active flag to see to that.
// - Finish times count from the release (the end of the countdown); a finish before it, or of a
//   ship not of this race, is not noted.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/StaticEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace starlane {

class CountdownUI;
class GadgetManager;
class GameManager;
class ParticleEffect;
class Player;
class ResultsLook;
class SpaceAgent;
class SpaceArea;
class SpacePlayer;
class VirtualCamera;
namespace ui {
class Image;
class Joystick;
class RectTransform;
class Text;
}  // namespace ui

class RaceManager : public Component {
public:
    /// Preference key of the player's 0-based finishing index in the last race (-1: none).
    static constexpr const char* LastPositionKey = "lastPosition";
    /// Frames between two standings updates and between two catch-up checks.
    static constexpr int StandingsFrames = 20;
    static constexpr int CatchUpFrames = 300;
    /// Frames the player's ship flies on after the finish.
    static constexpr int PlayerSlowDownFrames = 60;
    /// The results row colour of the player: a light green.
    static constexpr float PlayerRowRed = 110.0f / 255.0f;
    static constexpr float PlayerRowBlue = 127.0f / 255.0f;

    /// The bookkeeping record of one ship.
    struct RaceStatus {
        /// The ship's zPosition as copied by the last standings update.
        float zPosition = 0.0f;
        /// Index of the ship's next checkpoint; not advanced by the controller.
        int checkpointIndex = 0;
        /// 1 = leading.
        int place = 0;
        /// Game seconds from the release to the ship's finish; empty while it has not finished.
        std::optional<double> finishSeconds;
        /// The ship was on the grid when the field was released (in the first scene and the bonus
        /// level the opponents never appear, and are not in the results).
        bool released = false;
    };
    /// Groups of opponent ship templates; only the first group is used.
    struct TemplateGroup {
        std::vector<Ref<GameObject>> inner;
    };
    /// The ship models of the shop: every model, and the one the player chose.
    struct ShopModels {
        std::vector<Ref<GameObject>> allUnlockablePrefabs;
        Ref<GameObject> playWithMesh;
    };

    // The two static events, per world: raised by nothing in the race / by FinishAnimation.
    static StaticEvent& OnLevelFinish(World& world);
    static StaticEvent& OnLevelWin(World& world);

    Ref<CountdownUI> countdownUI;
    /// The screen controller, taken from its instance at start.
    Ref<GameManager> game;
    /// The player has finished this race.
    bool finished = false;
    /// The place text shown at the last standings update.
    std::string oldPos;
    WaitForEndOfFrame waitFrame;
    /// The track.
    Ref<::starlane::SpaceArea> SpaceArea;
    /// The player's place during the race, as an ordinal.
    Ref<ui::Text> positionText;
    /// The rows of the results list; each row's parent object carries the row's image.
    std::vector<Ref<ui::Text>> winnersNames;
    /// Beside each row's name: the finish time (or "racing", "DNF") and the gap to the winner.
    /// Either list may be shorter than winnersNames (those rows show no time).
    std::vector<Ref<ui::Text>> winnersTimes;
    std::vector<Ref<ui::Text>> winnersGaps;
    /// The results page's title and its look after a win or a loss (optional).
    Ref<ResultsLook> resultsLook;
    /// Game time of the release of the ships (the fixed-step clock); empty until the release.
    std::optional<double> releaseSeconds;
    /// The ships that have finished this race, in the order they crossed the finish.
    std::vector<Ref<SpaceAgent>> finishOrder;
    ShopModels shopManager;
    /// The player's ship (attributes and spacePlayer are the same ship).
    Ref<SpacePlayer> attributes;
    Ref<GameObject> spacePlayerPrefab;
    Ref<SpacePlayer> spacePlayer;
    /// Every ship of the race in creation order, the player's first.
    std::vector<Ref<SpaceAgent>> agentList;
    /// The opponents in creation order; shared (see the traps).
    std::shared_ptr<std::vector<Ref<SpaceAgent>>> onlyNpcAgentsList = std::make_shared<std::vector<Ref<SpaceAgent>>>();
    std::vector<TemplateGroup> spaceAgents;
    /// Opponents per race: start positions - 1.
    int noOfAgents = 0;
    Ref<ui::Joystick> joystick;
    /// The race camera and the camera on the player's ship before the start.
    Ref<VirtualCamera> mainCameraFollow;
    Ref<VirtualCamera> startCamera;
    Ref<ParticleEffect> boostParticle;
    Ref<Player> player;
    /// The progress bar (a filled image) and the two markers on it.
    Ref<ui::Image> progressBar;
    Ref<GameObject> playerPositionImage;
    Ref<ui::Text> playerPositionName;
    Ref<ui::Image> firstPositionImage;
    /// The crown over the leading ship: its template and the instance of this race.
    Ref<GameObject> CoronaFirstPositionPrefab;
    Ref<GameObject> coronaFirstPosition;
    Ref<ParticleEffect> dragDownParticle;
    Ref<ParticleEffect> dragLeftParticle;
    Ref<ParticleEffect> dragRightParticle;
    Ref<ParticleEffect> shortBoostParticle;
    /// z of the finish gate's waypoint (path frame).
    float zPosFinish = 0.0f;
    /// Width of the progress bar's rectangle (canvas units).
    float progressWidth = 0.0f;
    Ref<ui::RectTransform> rectFirstImage;
    Ref<ui::RectTransform> rectPlayerImage;
    /// Every ship in place order, leader first, as of the last standings update.
    std::vector<Ref<SpaceAgent>> sortedSpaceAgents;
    Ref<GadgetManager> gadgetManager;
    /// The opponent templates in use.
    std::vector<Ref<GameObject>> normalA;
    /// The start position index taken by the ship being created.
    int indexP = 0;
    /// Start positions still free, and all of them in order.
    std::vector<Ref<Transform>> startPositions;
    std::vector<Ref<Transform>> allPositions;
    std::unordered_map<const SpaceAgent*, RaceStatus> RaceStatuses;
    /// The pool of opponent names (the CSVnames instance's list).
    std::shared_ptr<std::vector<std::string>> agentNames;

    /// Initialises the analytics client.
    void Awake() override;
    /// Prepares the controller: HUD hidden, opponents counted, templates taken.
    void Start() override;
    /// Standings, progress, finish test, catch-up; idle while gameOver is set.
    void Update() override;

    // Field set-up.
    /// Replaces the field: old ships destroyed, new ships on the start positions, new records.
    void SetAgentStartPosition();
    /// Creates one ship: an opponent (true, inactive) or the player's ship (false, active).
    void InstantiateHelper(bool agent);
    /// The models an opponent may fly: those whose colour scheme (ShipLivery) is neither the
    /// player's nor worn by an opponent already on the grid; when none is left, any but the
    /// player's scheme; when none, every model. Models without a livery always qualify.
    std::vector<Ref<GameObject>> OpponentModels() const;
    /// Negative when a ranks ahead of b (larger recorded z), positive when behind, 0 when equal.
    int PlaceComparer(const SpaceAgent& a, const SpaceAgent& b) const;
    /// 1st, 2nd, 3rd, 4th, 11th, 21st ...; empty for place <= 0.
    static std::string PlaceToString(int place);
    /// A race time as m:ss.cc (rounded to the hundredth): 0:59.88, 1:02.35, 12:00.00.
    static std::string TimeToString(double seconds);
    /// The gap between two race times as +s.cc, from the times as TimeToString rounds them, so a
    /// row's gap is the difference of the times shown: +0.00, +2.47, +75.20.
    static std::string GapToString(double seconds, double winnerSeconds);
    std::string GetAgentPlace(const SpaceAgent& agent) const;
    float GetAgentZpos(const SpaceAgent& agent) const;
    /// The checkpoint at the ship's recorded checkpointIndex, or null.
    Transform* GetAgentNextCheckpoint(const SpaceAgent& agent) const;
    /// The record of a ship of this race (asserts that it is one).
    RaceStatus& StatusOf(const SpaceAgent& agent);

    // Race start.
    /// The start control's call: analytics, field set-up, page Play, the start routine.
    void StartRaceFunc();
    /// Shows the place text and the empty progress bar.
    void InitProgress();
    /// Countdown, then every ship released, gameOver cleared, crown and markers shown.
    Routine StartRace();

    // Standings.
    /// Progress bar, markers, crown and the finish test.
    void CalculateProgress();
    /// The catch-up of every 300th frame while the player leads: opponents recorded more than
    /// 20 units behind the player move up to 20, 30, 40 ... units behind (random height 0..10).
    void CatchUp();
    /// Pulses an object's scale 1 -> 2 -> 1 in steps of 0.1 per frame.
    Routine PositionChangeText(Ref<GameObject> toAnimate);

    // Finish.
    /// The player's finish (the first of the two finish tests wins): results, OnLevelWin.
    void FinishAnimation(SpaceAgent& agent);
    /// Notes the ship's finish time at its first crossing of the finish (the player's finish and
    /// an opponent's finish trigger call it); nothing before the release or for a ship of another
    /// field.
    void RecordFinish(SpaceAgent& agent);
    /// A ship that can no longer finish: gone, switched off, or stopped with its collider off
    /// (how a takedown leaves it) without a finish time.
    bool IsOut(const SpaceAgent* agent) const;
    /// The ship's finish time (game seconds from the release), or nothing.
    std::optional<double> FinishSecondsOf(const SpaceAgent* agent) const;
    /// Every ship of the race in results order: the finished ones in the order they crossed the
    /// finish (by time), then those still racing and then those out, each in the order of the last
    /// standings update. After the release, ships that were not on the grid are left out.
    std::vector<Ref<SpaceAgent>> ResultsOrder() const;
    /// Writes the results rows: name, time, gap and colour (the player's row green) of each ship in
    /// results order; rows past the field are hidden. Returns the player's row, or -1 when the
    /// player has no row.
    int FillResults();
    /// The ship flies on unsteered for a while, then stops frozen, disabled, without collider.
    Routine SlowDown(Ref<SpaceAgent> agent, bool isPlayer);

private:
    void SortStandings();
    /// The finishes and takedowns seen at the last FillResults: the rows are written again when
    /// either changes.
    int resultsFinished = -1;
    int resultsOut = -1;
};

}  // namespace starlane
