/*
 * Runs a race from field set-up to results. StartRaceFunc builds the field with
 * SetAgentStartPosition and starts the StartRace routine, which waits for the countdown, thaws the
 * ships and clears gameOver. From then on Update sorts the standings, moves the progress display
 * and, once the player is past zPosFinish, triggers FinishAnimation. RaceStatuses, keyed by ship,
 * ties these steps together: the sort reads its z and writes its place, and RecordFinish adds the
 * time. Its entries are made during set-up, so StatusOf may be called only after that.
 */
#include "game/race/RaceManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/device/Analytics.h"
#include "engine/device/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Tags.h"
#include "game/flow/GameManager.h"
#include "game/flow/Player.h"
#include "game/gadgets/GadgetManager.h"
#include "game/gadgets/SpawnGadgets.h"
#include "game/race/CSVnames.h"
#include "game/race/CountdownUI.h"
#include "game/race/ResultsLook.h"
#include "game/race/SpaceArea.h"
#include "game/ships/ShipLivery.h"
#include "game/ships/SpacePlayer.h"

namespace starlane {

namespace {
// Empty types used as keys: each gives world.Event its own event, so finish and win stay apart and
// belong to one world.
struct LevelFinishEvent {};
struct LevelWinEvent {};

std::string ProfileName(const Ref<Player>& player) {
    return player && player->playerName ? *player->playerName : std::string();
}

int RacesPlayed(const Ref<Player>& player) { return player ? player->racesPlayed : 0; }

// A race time in whole hundredths, as the results show it.
long long Hundredths(double seconds) { return std::llround(seconds * 100.0); }

// What a results row shows of a ship without a finish time.
constexpr const char* StillRacingText = "racing";
constexpr const char* OutText = "DNF";

void SetRowText(const Ref<ui::Text>& text, const std::string& value) {
    if (ui::Text* label = text.Get()) label->SetText(value);
}
}  // namespace

StaticEvent& RaceManager::OnLevelFinish(World& world) { return world.Event<LevelFinishEvent>(); }
StaticEvent& RaceManager::OnLevelWin(World& world) { return world.Event<LevelWinEvent>(); }

void RaceManager::Awake() { GetWorld().GetSystem<Analytics>().Initialize(); }

void RaceManager::Start() {
    finished = false;
    game = GameManager::Instance(GetWorld());
    if (positionText) {
        positionText->GetGameObject().SetActive(false);
        positionText->GetTransform().SetLocalScale(Vec3(1.0f));
    }
    if (progressBar) progressBar->GetGameObject().SetActive(false);
    // One start position is kept for the player: five children give four opponents. Without a
    // track or a start position parent there are none.
    noOfAgents =
        SpaceArea && SpaceArea->spawnPointParent ? SpaceArea->spawnPointParent->GetTransform().ChildCount() - 1 : 0;
    // Only the first entry of spaceAgents supplies opponent templates. If it is empty,
    // InstantiateHelper returns without making an opponent.
    normalA.clear();
    if (!spaceAgents.empty()) normalA = spaceAgents.front().inner;
    if (coronaFirstPosition) GetWorld().Destroy(*coronaFirstPosition);
    if (playerPositionName) playerPositionName->SetText(ProfileName(player));
}

// ---- Field set-up -------------------------------------------------------------------------

void RaceManager::SetAgentStartPosition() {
    assert(SpaceArea && SpaceArea->spawnPointParent && "RaceManager needs its track with a start position parent");
    World& world = GetWorld();
    // Ends the routines of an earlier race first; a countdown still running could otherwise
    // release the new field too early.
    StopAllRoutines();
    // A new list instead of a cleared one, because the countdown and the gadget manager share the
    // old one until they are handed this one.
    onlyNpcAgentsList = std::make_shared<std::vector<Ref<SpaceAgent>>>();
    agentList.clear();
    finishOrder.clear();
    releaseSeconds.reset();
    // No real count is -1, so the counts of the last race cannot pass for those of this one in
    // Update.
    resultsFinished = resultsOut = -1;

    Transform& track = SpaceArea->GetTransform();
    std::vector<Transform*> children = track.Children();
    for (Transform* child : children) {
        GameObject& object = child->GetGameObject();
        if (!object.GetComponent<SpaceAgent>()) continue;
        // Off at once, so the old field neither flies nor is listed during the rest of this frame.
        object.SetActive(false);
        world.Destroy(object);
    }

    // InstantiateHelper removes each position it uses from startPositions; allPositions keeps the
    // full grid for the place text and the progress bar.
    startPositions.clear();
    Transform& starts = SpaceArea->spawnPointParent->GetTransform();
    for (int i = 0; i < starts.ChildCount(); ++i) startPositions.emplace_back(&starts.GetChild(i));
    allPositions = startPositions;

    agentNames = std::make_shared<std::vector<std::string>>();
    if (CSVnames* names = CSVnames::Instance(world))
        agentNames = names->namesList ? names->namesList : names->generateNamesList();

    // The player comes first: its index from the last race refers to the full grid, and the
    // opponents draw from what is left. It is therefore also the first entry of agentList.
    InstantiateHelper(false);
    for (int i = 0; i < noOfAgents; ++i) InstantiateHelper(true);
    SpaceArea->SetSpaceAgents();

    // The keys are raw ship pointers, so entries of the destroyed field must not stay behind.
    RaceStatuses.clear();
    for (const Ref<SpaceAgent>& ship : agentList) RaceStatuses[ship.Get()] = RaceStatus{};
    sortedSpaceAgents = agentList;
    // All entries still hold the same z, and the sort is stable, so places follow creation order:
    // the player is 1 until positions have been stored.
    SortStandings();

    const int gates = SpaceArea->racePath ? static_cast<int>(SpaceArea->racePath->MaxPosition()) : 0;
    // The finish is the waypoint before the path's maximum position: a maximum of 12 takes
    // waypoint 11. Without a path zPosFinish keeps its value.
    if (gates > 0) zPosFinish = SpaceArea->racePath->waypoints[static_cast<std::size_t>(gates - 1)].position.z;

    if (progressBar) {
        if (ui::RectTransform* rect = progressBar->GetComponent<ui::RectTransform>())
            progressWidth = rect->GetRect().width;
    }
    rectFirstImage = firstPositionImage ? firstPositionImage->GetComponent<ui::RectTransform>() : nullptr;
    rectPlayerImage = playerPositionImage ? playerPositionImage->GetComponent<ui::RectTransform>() : nullptr;
    if (rectFirstImage) rectFirstImage->SetAnchoredPosition(Vec2(0.0f));
    if (rectPlayerImage) rectPlayerImage->SetAnchoredPosition(Vec2(0.0f));

    // Handed over after the opponents are made and before StartRace runs the countdown that reads
    // the list.
    if (countdownUI) countdownUI->opponentNames = onlyNpcAgentsList;
}

void RaceManager::InstantiateHelper(bool agent) {
    World& world = GetWorld();
    Random& random = world.GetRandom();
    if (startPositions.empty()) {
        world.GetLog().Error("RaceManager: no start position left for another ship");
        return;
    }
    const int count = static_cast<int>(startPositions.size());
    GameObject* shipTemplate = nullptr;
    if (agent) {
        if (normalA.empty()) return;
        indexP = random.Range(0, count);
        shipTemplate = normalA[static_cast<std::size_t>(random.Range(0, static_cast<int>(normalA.size())))].Get();
    } else {
        // The finishing index of the last race (0 = won); none yet, or one this grid does not
        // have, starts from the last position.
        const int last = world.Prefs().GetInt(LastPositionKey, -1);
        // On a grid of five, a last index of 0 starts at position 0, while -1 or 7 starts at
        // position 4.
        indexP = last < 0 || last >= count ? count - 1 : last;
        shipTemplate = spacePlayerPrefab.Get();
    }
    assert(shipTemplate && "RaceManager needs its ship templates (spacePlayerPrefab, spaceAgents[0].inner)");
    // Copies come out inactive, so each ship initialises only once its fields are filled in.
    if (shipTemplate->ActiveSelf()) shipTemplate->SetActive(false);
    Transform& start = *startPositions[static_cast<std::size_t>(indexP)];
    GameObject& ship = world.Instantiate(*shipTemplate, start.Position(), Math::Identity(), &SpaceArea->GetTransform());
    SpaceAgent* flyer = ship.GetComponent<SpaceAgent>();
    assert(flyer && "ship templates carry a SpaceAgent (or SpacePlayer)");

    if (agent) {
        ship.SetTag(Tags::Agent);
        // The new ship is not in onlyNpcAgentsList yet, so only the models of the opponents made
        // before it count as worn.
        const std::vector<Ref<GameObject>> models = OpponentModels();
        if (!models.empty())
            flyer->meshObject = models[static_cast<std::size_t>(random.Range(0, static_cast<int>(models.size())))];
        if (agentNames->empty()) {
            // The pool ran dry in a long session: start it over rather than fly nameless.
            if (CSVnames* names = CSVnames::Instance(world)) agentNames = names->generateNamesList();
        }
        if (!agentNames->empty()) {
            const int k = random.Range(0, static_cast<int>(agentNames->size()));
            flyer->agentName = (*agentNames)[static_cast<std::size_t>(k)];
            // Taken out so that no other ship draws the same entry. The list can be the one
            // CSVnames holds, in which case the name is gone for later races too, until a new list
            // is generated.
            agentNames->erase(agentNames->begin() + k);
        } else {
            flyer->agentName = "Opponent";
        }
        onlyNpcAgentsList->emplace_back(flyer);
    } else {
        ship.SetTag(Tags::Player);
        SpacePlayer* own = ship.GetComponent<SpacePlayer>();
        assert(own && "spacePlayerPrefab carries a SpacePlayer");
        attributes = own;
        own->joystick = joystick;
        own->mainCameraFollow = mainCameraFollow;
        own->boostParticle = boostParticle;
        own->player = player;
        own->dragDownParticle = dragDownParticle;
        own->dragLeftParticle = dragLeftParticle;
        own->dragRightParticle = dragRightParticle;
        own->shortBoostParticle = shortBoostParticle;
        spacePlayer = own;
        if (positionText) {
            // Looks the position up in the untouched grid list, so the text shows the grid place:
            // the fifth entry reads "5th".
            auto slot = std::find_if(allPositions.begin(), allPositions.end(),
                                     [&start](const Ref<Transform>& t) { return t.Get() == &start; });
            positionText->SetText(PlaceToString(static_cast<int>(slot - allPositions.begin()) + 1));
            positionText->GetGameObject().SetActive(true);
        }
        if (gadgetManager) gadgetManager->spacePlayer = &ship;
        if (startCamera) {
            startCamera->follow = &ship.GetTransform();
            startCamera->lookAt = &ship.GetTransform();
        }
        flyer->meshObject = shopManager.playWithMesh;
        if (mainCameraFollow) mainCameraFollow->GetGameObject().SetActive(false);
    }
    flyer->raceManager = this;
    // The player's ship is on the grid at once. Opponents stay inactive here and appear during the
    // countdown; StartRace later marks only active ships as released.
    ship.SetActive(!agent);
    agentList.emplace_back(flyer);
    // Removing the position keeps two ships from starting on the same spot. start refers to the
    // transform itself, not to this list entry.
    startPositions.erase(startPositions.begin() + indexP);
}

namespace {
// The colour scheme of a ship model, or -1 for a model without one.
int SchemeOf(const GameObject* model) {
    const ShipLivery* livery = model ? model->GetComponent<ShipLivery>() : nullptr;
    return livery ? livery->scheme : -1;
}
}  // namespace

std::vector<Ref<GameObject>> RaceManager::OpponentModels() const {
    const std::vector<Ref<GameObject>>& models = shopManager.allUnlockablePrefabs;
    const int own = SchemeOf(shopManager.playWithMesh.Get());
    std::set<int> worn;
    if (onlyNpcAgentsList) {
        for (const Ref<SpaceAgent>& opponent : *onlyNpcAgentsList)
            if (opponent) worn.insert(SchemeOf(opponent->meshObject.Get()));
    }
    const auto pick = [&models](auto keep) {
        std::vector<Ref<GameObject>> kept;
        for (const Ref<GameObject>& model : models)
            if (keep(SchemeOf(model.Get()))) kept.push_back(model);
        return kept;
    };
    // Tried from strict to loose. With own scheme 2, worn schemes 0 and 1 and models 0 to 3, only
    // model 3 is fresh; once 3 is worn as well, 0, 1 and 3 are offered again. If each model has
    // the player's scheme, the whole list is returned. Models without a scheme pass both filters.
    std::vector<Ref<GameObject>> fresh =
        pick([&](int scheme) { return scheme < 0 || (scheme != own && !worn.contains(scheme)); });
    if (!fresh.empty()) return fresh;
    std::vector<Ref<GameObject>> notOwn = pick([own](int scheme) { return scheme < 0 || scheme != own; });
    return notOwn.empty() ? models : notOwn;
}

int RaceManager::PlaceComparer(const SpaceAgent& a, const SpaceAgent& b) const {
    // Compares the z stored in RaceStatuses, not the ships' current positions. A negative result
    // puts a first: z 120 against 100 gives -1, so the ship farther along the track ranks ahead.
    const float za = GetAgentZpos(a);
    const float zb = GetAgentZpos(b);
    const int c = za < zb ? -1 : (za > zb ? 1 : 0);
    return std::fabs(za - zb) < 0.01f ? c : -c;
}

std::string RaceManager::PlaceToString(int place) {
    if (place <= 0) return "";
    const char* suffix = "th";
    // These three take "th" in spite of their last digit: 12 becomes "12th", but 22 becomes
    // "22nd".
    if (place != 11 && place != 12 && place != 13) {
        switch (place % 10) {
            case 1:
                suffix = "st";
                break;
            case 2:
                suffix = "nd";
                break;
            case 3:
                suffix = "rd";
                break;
            default:
                break;
        }
    }
    return std::to_string(place) + suffix;
}

std::string RaceManager::TimeToString(double seconds) {
    // Rounded to hundredths before it is split, so a carry reaches the minutes: 59.996 becomes
    // "1:00.00", not "0:60.00". 61.66 gives 6166 and reads "1:01.66"; a negative time reads as
    // zero.
    const long long hundredths = std::max(0LL, Hundredths(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    return text;
}

std::string RaceManager::GapToString(double seconds, double winnerSeconds) {
    // Both times are rounded before subtracting, so the gap agrees with the two times shown: 63.10
    // after 61.66 is 6310 - 6166 = 144, "+1.44".
    const long long gap = std::max(0LL, Hundredths(seconds)) - std::max(0LL, Hundredths(winnerSeconds));
    // The sign is printed on its own, since whole division would lose it for gaps under a second:
    // -5 / 100 is 0.
    const long long size = gap < 0 ? -gap : gap;
    char text[32];
    std::snprintf(text, sizeof text, "%c%lld.%02lld", gap < 0 ? '-' : '+', size / 100, size % 100);
    return text;
}

RaceManager::RaceStatus& RaceManager::StatusOf(const SpaceAgent& agent) {
    auto found = RaceStatuses.find(&agent);
    // Asking for a ship of another field is an error here, whereas GetAgentPlace, GetAgentZpos and
    // GetAgentNextCheckpoint answer an unknown ship with an empty text, 0 or null.
    assert(found != RaceStatuses.end() && "the ship is not of this race: ask after SetAgentStartPosition");
    return found->second;
}

std::string RaceManager::GetAgentPlace(const SpaceAgent& agent) const {
    auto found = RaceStatuses.find(&agent);
    return found == RaceStatuses.end() ? std::string() : PlaceToString(found->second.place);
}

float RaceManager::GetAgentZpos(const SpaceAgent& agent) const {
    auto found = RaceStatuses.find(&agent);
    return found == RaceStatuses.end() ? 0.0f : found->second.zPosition;
}

Transform* RaceManager::GetAgentNextCheckpoint(const SpaceAgent& agent) const {
    auto found = RaceStatuses.find(&agent);
    if (found == RaceStatuses.end() || !SpaceArea) return nullptr;
    const int index = found->second.checkpointIndex;
    if (index < 0 || index >= static_cast<int>(SpaceArea->Checkpoints.size())) return nullptr;
    GameObject* gate = SpaceArea->Checkpoints[static_cast<std::size_t>(index)].Get();
    return gate ? &gate->GetTransform() : nullptr;
}

// ---- Race start ---------------------------------------------------------------------------

void RaceManager::StartRaceFunc() {
    World& world = GetWorld();
    world.GetSystem<Analytics>().ProgressionEvent(ProgressionStatus::Start, std::to_string(RacesPlayed(player)));
    // Comes before the rest because it sets attributes and spacePlayer, and because its
    // StopAllRoutines would end the StartRace routine if that were already running.
    SetAgentStartPosition();
    if (SpawnGadgets* placer = world.FindObjectOfType<SpawnGadgets>()) placer->Spawn(player ? player->sublevel : 0);
    if (attributes) {
        attributes->agentName = ProfileName(player);
        if (attributes->playerName) {
            if (ui::Text* label = attributes->playerName->GetComponent<ui::Text>())
                label->SetText(attributes->agentName);
        }
    }
    if (mainCameraFollow) mainCameraFollow->GetGameObject().SetActive(true);
    if (startCamera) startCamera->GetGameObject().SetActive(false);
    if (joystick) {
        joystick->GetGameObject().SetActive(false);
        joystick->GetGameObject().SetActive(true);
    }
    InitProgress();
    if (game) game->SetPageState(GameManager::PageState::Play);
    StartRoutine(StartRace());
}

void RaceManager::InitProgress() {
    if (positionText) positionText->GetGameObject().SetActive(true);
    if (progressBar) {
        progressBar->GetGameObject().SetActive(true);
        progressBar->SetFillAmount(0.0f);
    }
}

Routine RaceManager::StartRace() {
    if (gadgetManager) {
        gadgetManager->spaceArea = SpaceArea ? &SpaceArea->GetGameObject() : nullptr;
        gadgetManager->agentList = onlyNpcAgentsList;
    }
    if (countdownUI) {
        // Runs as a routine of this object, and the release below waits for its end. Without a
        // countdown the field is released at once.
        RoutineHandle countdown = StartRoutine(countdownUI->StartCountdown());
        co_await countdown;
    }
    for (const Ref<SpaceAgent>& ship : agentList) {
        if (ship) ship->ThawAgent();
    }
    // The clock starts with the first physics step of the released field.
    releaseSeconds = GetWorld().GetTime().FixedSeconds();
    // A ship that is not active at the release never raced: without this flag ResultsOrder leaves
    // it out, instead of listing it as out.
    for (const Ref<SpaceAgent>& ship : agentList) {
        if (ship && ship->GetGameObject().ActiveInHierarchy()) StatusOf(*ship).released = true;
    }
    // Opens the standings part of Update. The release time is already set by then, so a finish
    // found there can be timed.
    if (game) game->gameOver = false;
    if (coronaFirstPosition) GetWorld().Destroy(*coronaFirstPosition);
    if (CoronaFirstPositionPrefab && !sortedSpaceAgents.empty() && sortedSpaceAgents.front()) {
        GameObject& crown = GetWorld().Instantiate(*CoronaFirstPositionPrefab);
        // Parented with its world pose kept, then turned upright and placed one unit above the
        // leader's origin.
        crown.GetTransform().SetParent(&sortedSpaceAgents.front()->GetTransform(), true);
        crown.GetTransform().SetRotation(Math::Identity());
        crown.GetTransform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
        crown.SetActive(true);
        coronaFirstPosition = &crown;
    }
    if (firstPositionImage) firstPositionImage->GetGameObject().SetActive(true);
    if (playerPositionImage) playerPositionImage->SetActive(true);
    if (playerPositionName) {
        playerPositionName->SetText(ProfileName(player));
        playerPositionName->GetGameObject().SetActive(true);
    }
}

// ---- Standings ----------------------------------------------------------------------------

void RaceManager::Update() {
    // After the player's finish the results rows take in the ships that come home (or are taken
    // down) later; the standings themselves have stopped.
    if (finished) {
        // Compares the finished and out counts with those of the last fill, so the rows are
        // rewritten only when a ship has come home or dropped out.
        int out = 0;
        for (const Ref<SpaceAgent>& ship : agentList) out += IsOut(ship.Get()) ? 1 : 0;
        if (static_cast<int>(finishOrder.size()) != resultsFinished || out != resultsOut) FillResults();
    }
    if (!game || game->gameOver || !spacePlayer) return;
    const int frame = GetWorld().GetTime().FrameCount();
    if (frame % StandingsFrames == 0) {
        SortStandings();
        // Stored after the sort, so each sort works with the positions noted StandingsFrames
        // earlier.
        for (const Ref<SpaceAgent>& ship : agentList) {
            if (ship) StatusOf(*ship).zPosition = static_cast<float>(ship->zPosition);
        }
        if (positionText) {
            positionText->SetText(GetAgentPlace(*spacePlayer));
            // The animation starts only when the text differs from the last one shown, not on each
            // refresh.
            if (oldPos != positionText->GetText()) StartRoutine(PositionChangeText(&positionText->GetGameObject()));
            oldPos = positionText->GetText();
            positionText->GetTransform().SetLocalScale(Vec3(1.0f));
        }
    }
    CalculateProgress();
    // Opponents are drawn closer only while the player leads without a boost, and only every
    // CatchUpFrames frames.
    if (frame % CatchUpFrames == 0 && spacePlayer && !spacePlayer->boost && StatusOf(*spacePlayer).place == 1)
        CatchUp();
}

void RaceManager::SortStandings() {
    // Stable, so ships that compare equal keep their former order and their places do not swap
    // back and forth.
    std::stable_sort(sortedSpaceAgents.begin(), sortedSpaceAgents.end(),
                     [this](const Ref<SpaceAgent>& a, const Ref<SpaceAgent>& b) { return PlaceComparer(*a, *b) < 0; });
    for (std::size_t i = 0; i < sortedSpaceAgents.size(); ++i)
        StatusOf(*sortedSpaceAgents[i]).place = static_cast<int>(i) + 1;
}

void RaceManager::CatchUp() {
    const float pz = StatusOf(*spacePlayer).zPosition;
    float a = -20.0f;
    for (const Ref<SpaceAgent>& opponent : *onlyNpcAgentsList) {
        // Each moved ship sets the next target 10 farther back. With the player at 500 and
        // opponents at 470, 485 and 400, the first moves to 480, the second is already ahead of
        // 470 and stays, and the third moves to 470. A ship is moved only if its stored z lies
        // behind the target.
        if (!opponent || StatusOf(*opponent).zPosition >= pz + a) continue;
        Transform& transform = opponent->GetTransform();
        transform.SetPosition(Vec3(transform.Position().x, GetWorld().GetRandom().Range(0.0f, 10.0f), pz + a));
        a -= 10.0f;
    }
}

void RaceManager::CalculateProgress() {
    if (allPositions.empty() || !allPositions.front() || !spacePlayer) return;
    const float z0 = allPositions.front()->Position().z;
    float span = std::fabs(zPosFinish - z0);
    if (span <= 0.0f) span = 1.0f;  // a finish on the first start position: nothing to show
    // The share of the way from the first start position to the finish: from 0 to 2000, a ship at
    // 500 gives 0.25, which on a width of 400 puts the marker at 100.
    const float f = std::fabs(static_cast<float>(spacePlayer->zPosition) - z0) / span;
    if (progressBar) progressBar->SetFillAmount(f);
    if (rectPlayerImage) rectPlayerImage->SetAnchoredPosition(Vec2(f * progressWidth, 0.0f));
    if (!sortedSpaceAgents.empty() && sortedSpaceAgents.front()) {
        SpaceAgent& leader = *sortedSpaceAgents.front();
        const float lead = std::fabs(static_cast<float>(leader.zPosition) - z0) / span;
        if (rectFirstImage)
            rectFirstImage->SetAnchoredPosition(Vec2(std::min(progressWidth, progressWidth * lead), 0.0f));
        if (coronaFirstPosition) {
            // Done on each call, so the crown changes ships as soon as the sort names a new
            // leader. The local position is set again because the new parent keeps the world pose.
            coronaFirstPosition->GetTransform().SetParent(&leader.GetTransform(), true);
            coronaFirstPosition->GetTransform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
        }
    }
    // Strictly past the line, and tested on each frame that gets here, not only on standings
    // frames.
    if (zPosFinish < static_cast<float>(spacePlayer->zPosition)) FinishAnimation(*spacePlayer);
}

Routine RaceManager::PositionChangeText(Ref<GameObject> toAnimate) {
    if (!toAnimate) co_return;
    constexpr float Start = 1.0f;
    constexpr float Bound = 2.0f * Start;
    constexpr float Step = 0.1f;
    // The running scale is kept in r, because Update sets the text's own scale back to 1 on each
    // standings frame. At 0.1 a frame, growing from 1 to 2 takes ten steps.
    float r = toAnimate->GetTransform().LocalScale().x;
    while (toAnimate && toAnimate->GetTransform().LocalScale().x < Bound) {
        r = Math::MoveTowards(r, Bound, Step);
        toAnimate->GetTransform().SetLocalScale(Vec3(r));
        // The object can be destroyed during a wait, which is why both loops test it again before
        // touching it.
        co_await waitFrame;
    }
    while (toAnimate && positionText && positionText->GetTransform().LocalScale().x > Start) {
        r = Math::MoveTowards(r, Start, Step);
        toAnimate->GetTransform().SetLocalScale(Vec3(r));
        co_await waitFrame;
    }
}

// ---- Finish -------------------------------------------------------------------------------

void RaceManager::FinishAnimation(SpaceAgent& agent) {
    // CalculateProgress calls this on each frame past the line; only the first call does the work.
    if (finished) return;
    finished = true;
    // Has to precede FillResults, which places the player by its entry in finishOrder.
    RecordFinish(agent);
    World& world = GetWorld();
    if (gadgetManager) {
        StartRoutine(gadgetManager->EffectFinished(false));
        gadgetManager->FeverFinished(false, 0, nullptr);
    }
    if (firstPositionImage) firstPositionImage->GetGameObject().SetActive(false);
    if (playerPositionImage) playerPositionImage->SetActive(false);
    if (playerPositionName) playerPositionName->GetGameObject().SetActive(false);
    // The place text has done its job: the results page shows the place from now on.
    if (positionText) positionText->GetGameObject().SetActive(false);
    StartRoutine(SlowDown(Ref<SpaceAgent>(agent), true));
    world.GetSystem<Input>().ResetInputAxes();
    if (joystick) {
        // Switching the joystick off lets go of its finger: its input reads (0, 0).
        joystick->SetEnabled(false);
        joystick->SetEnabled(true);
    }
    // The rows in finish order: the ships that crossed before the player, the player, then the
    // ships still racing, whose times fill in as they finish.
    const int playerRow = FillResults();
    // Counted from 0, so a win stores 0, and the next set-up uses it as the start position. With
    // no row for the player the old value stays.
    if (playerRow >= 0) world.Prefs().SetInt(LastPositionKey, playerRow);
    if (ResultsLook* look = resultsLook.Get()) {
        const std::vector<Ref<SpaceAgent>> order = ResultsOrder();
        const auto at = std::find_if(order.begin(), order.end(),
                                     [&agent](const Ref<SpaceAgent>& ship) { return ship.Get() == &agent; });
        // Takes the position in the whole results order, counted from 1, even when the list has
        // fewer rows; 0 means the ship is not in it.
        look->Show(at == order.end() ? 0 : static_cast<int>(at - order.begin()) + 1);
    }
    OnLevelWin(world).Raise();
    // This is the place from the last standings sort, not the row in the results.
    const int place = RaceStatuses.count(&agent) ? StatusOf(agent).place : 0;
    world.GetSystem<Analytics>().ProgressionEvent(ProgressionStatus::Complete, std::to_string(RacesPlayed(player)),
                                                  place);
    if (progressBar) {
        progressBar->SetFillAmount(1.0f);
        progressBar->GetGameObject().SetActive(false);
    }
}

void RaceManager::RecordFinish(SpaceAgent& agent) {
    if (!releaseSeconds) return;
    auto found = RaceStatuses.find(&agent);
    // The first time counts. A repeated call for the same ship changes nothing, so a ship is in
    // finishOrder at most once.
    if (found == RaceStatuses.end() || found->second.finishSeconds) return;
    // The fixed-step clock: the end of the physics step that carried the ship over the line, the
    // same for both finish tests, so the order of the notes is the order of the times. Steps are
    // 0.02 s, so the hundredth it is rounded to loses nothing (and reports read 61.66, not
    // 61.660000000000004).
    const double seconds = GetWorld().GetTime().FixedSeconds() - *releaseSeconds;
    found->second.finishSeconds = std::round(seconds * 100.0) / 100.0;
    finishOrder.emplace_back(&agent);
}

std::optional<double> RaceManager::FinishSecondsOf(const SpaceAgent* agent) const {
    auto found = RaceStatuses.find(agent);
    return found == RaceStatuses.end() ? std::nullopt : found->second.finishSeconds;
}

bool RaceManager::IsOut(const SpaceAgent* agent) const {
    // Before the release ships are inactive or frozen on the grid, which must not read as out.
    if (!releaseSeconds) return false;
    if (!agent) return true;
    // Has to come before the tests below: SlowDown leaves a finished ship frozen with its box off,
    // just like one that was taken down.
    if (FinishSecondsOf(agent)) return false;
    if (!agent->GetGameObject().ActiveInHierarchy()) return true;
    const BoxCollider* box = agent->GetComponent<BoxCollider>();
    return agent->frozen && box && !box->Enabled();
}

std::vector<Ref<SpaceAgent>> RaceManager::ResultsOrder() const {
    std::vector<Ref<SpaceAgent>> order;
    for (const Ref<SpaceAgent>& ship : finishOrder) {
        if (ship) order.push_back(ship);
    }
    const auto listed = [&order](const SpaceAgent* ship) {
        return std::any_of(order.begin(), order.end(), [ship](const Ref<SpaceAgent>& s) { return s.Get() == ship; });
    };
    const auto onTheGrid = [this](const SpaceAgent* ship) {
        auto found = RaceStatuses.find(ship);
        // Before the release each ship counts; afterwards only those marked as released do.
        return !releaseSeconds || (found != RaceStatuses.end() && found->second.released);
    };
    // Still racing in standings order, then the ships that are out.
    for (const bool out : {false, true}) {
        for (const Ref<SpaceAgent>& ship : sortedSpaceAgents) {
            // An empty reference is a destroyed ship: it skips these tests, counts as out after
            // the release and is listed empty, so it still takes a row. With A and C home and the
            // standings C, A, P, X, B, where X is out, the result is A, C, P, B, X.
            if (ship && (listed(ship.Get()) || !onTheGrid(ship.Get()))) continue;
            if (IsOut(ship.Get()) == out) order.push_back(ship);
        }
    }
    return order;
}

int RaceManager::FillResults() {
    const std::vector<Ref<SpaceAgent>> order = ResultsOrder();
    // Gaps are measured against the first row, and only if that ship has a finish time.
    const std::optional<double> winner = order.empty() ? std::nullopt : FinishSecondsOf(order.front().Get());
    int playerRow = -1;
    int out = 0;
    for (std::size_t i = 0; i < winnersNames.size(); ++i) {
        ui::Text* name = winnersNames[i].Get();
        if (!name) continue;
        Transform* parent = name->GetTransform().Parent();
        GameObject& row = parent ? parent->GetGameObject() : name->GetGameObject();
        // A field smaller than the list leaves its last rows empty: they are not shown.
        row.SetActive(i < order.size());
        if (i >= order.size()) continue;
        const Ref<ui::Text> noText;
        const Ref<ui::Text>& time = i < winnersTimes.size() ? winnersTimes[i] : noText;
        const Ref<ui::Text>& gap = i < winnersGaps.size() ? winnersGaps[i] : noText;
        SpaceAgent* ship = order[i].Get();
        // The ship is gone and its name with it, so the name text stays as last written.
        if (!ship) {
            SetRowText(time, OutText);
            SetRowText(gap, "");
            continue;
        }
        name->SetText(ship->agentName);
        const std::optional<double> seconds = FinishSecondsOf(ship);
        if (seconds) {
            SetRowText(time, TimeToString(*seconds));
            // The first row shows no gap to itself.
            SetRowText(gap, i > 0 && winner ? GapToString(*seconds, *winner) : "");
        } else {
            SetRowText(time, IsOut(ship) ? OutText : StillRacingText);
            SetRowText(gap, "");
        }
        ui::Image* image = parent ? parent->GetGameObject().GetComponent<ui::Image>() : nullptr;
        if (ship == spacePlayer.Get()) {
            playerRow = static_cast<int>(i);
            if (image) image->SetColor(ui::Color{PlayerRowRed, 1.0f, PlayerRowBlue, 1.0f});
        } else if (image) {
            image->SetColor(ui::Color::White());
        }
    }
    // Remembers what this fill was based on, so Update does not fill again until one of the counts
    // changes.
    for (const Ref<SpaceAgent>& ship : agentList) out += IsOut(ship.Get()) ? 1 : 0;
    resultsFinished = static_cast<int>(finishOrder.size());
    resultsOut = out;
    return playerRow;
}

Routine RaceManager::SlowDown(Ref<SpaceAgent> agent, bool isPlayer) {
    if (!agent) co_return;
    // Kept for the player only, whose values are put back at the end; an opponent's speeds stay at
    // 0.
    const float savedYaw = agent->yawSpeed;
    const float savedPitch = agent->pitchSPeed;
    const float savedRoll = agent->rollSpeed;
    const float savedBase = agent->baseSpeed;
    agent->yawSpeed = 0.0f;
    agent->pitchSPeed = 0.0f;
    agent->rollSpeed = 0.0f;
    World& world = agent->GetWorld();
    const int frames = isPlayer ? PlayerSlowDownFrames : world.GetRandom().Range(70, 100);
    // A local wait: for an opponent this runs on the ship, which may outlive nothing here.
    WaitForEndOfFrame endOfFrame;
    for (int i = 0; i < frames; ++i) {
        const float dt = world.GetTime().DeltaTime();
        // Loses 2 units per second, so a fast ship may still be moving when the frames are used
        // up; the line after the loop sets the rest to 0.
        agent->baseSpeed = Math::MoveTowards(agent->baseSpeed, 0.0f, 2.0f * dt);
        const float r = agent->GetTransform().EulerAngles().z;
        // Euler angles run from 0 to 360, so 340 is read as -20 and the ship levels out the short
        // way. At a frame of 0.02 s the bank loses 15 percent: 20 becomes 17, and 340 moves to
        // 343. Yaw and pitch go to 0 at once.
        const float signedBank = r > 180.0f ? r - 360.0f : r;
        const float bank = SpaceAgent::ClampAngle(r + signedBank * (-3.0f / 40.0f) * dt * 100.0f, -40.0f, 40.0f);
        agent->GetTransform().SetRotation(Math::Euler(0.0f, 0.0f, bank));
        co_await endOfFrame;
        // The ship may have been destroyed during the wait, so it is tested before the next
        // access.
        if (!agent) co_return;
    }
    agent->baseSpeed = 0.0f;
    agent->FreezeAgent();
    agent->GetTransform().SetLocalRotation(Math::Identity());
    agent->SetEnabled(false);
    if (Rigidbody* body = agent->GetComponent<Rigidbody>()) body->SetUseGravity(false);
    if (BoxCollider* box = agent->GetComponent<BoxCollider>()) box->SetEnabled(false);
    if (isPlayer) {
        // Put back only after the ship is frozen and its component disabled.
        agent->yawSpeed = savedYaw;
        agent->pitchSPeed = savedPitch;
        agent->rollSpeed = savedRoll;
        agent->baseSpeed = savedBase;
    }
}

}  // namespace starlane
