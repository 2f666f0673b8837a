/*
 * Flies a ship, whether opponent or player, and reacts to what it meets. Each decision goes
 * through Act, which stores the input, moves the ship and checks whether the next gate is reached;
 * trigger contacts can advance the same gate index. The frozen flag gates all of this:
 * initialisation sets it, ThawAgent clears it, and crashes and training resets set it again.
 * Training mode, read from the track, adds rewards, deadlines and resets to the same flow. Boosts,
 * crashes and delayed resets run as routines spread over frames.
 */
#include "game/ships/SpaceAgent.h"

#include <cmath>

#include "engine/agents/BehaviourParameters.h"
#include "engine/agents/RayPerceptionSensor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailEffect.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/art/ShipColours.h"
#include "game/core/Tags.h"
#include "game/flow/Player.h"
#include "game/gadgets/PresentBox.h"
#include "game/race/RaceManager.h"
#include "game/race/SpaceArea.h"
#include "game/ships/Destructible.h"
#include "game/ships/ShipLivery.h"

namespace starlane {

namespace {

// The three ray groups of an opponent's observations: angles in degrees and the end offset.
struct RayGroup {
    std::vector<float> angles;
    float endOffset;
};
const RayGroup RayGroups[] = {
    {{60, 90, 120}, 70.0f},
    {{60, 90, 120}, -70.0f},
    {{60, 70, 80, 90, 100, 110, 120}, 0.0f},
};
constexpr float RayLength = 250.0f;
const std::vector<std::string> DetectableTags = {Tags::Untagged, Tags::Checkpoint};

}  // namespace

// A ship without a track counts as not training.
bool SpaceAgent::Training() const { return area && area->trainingMode; }

int SpaceAgent::RacesPlayed() const {
    // The profile held by the race controller; without one, no races count.
    if (!raceManager || !raceManager->player) return 0;
    return raceManager->player->racesPlayed;
}

// Needs a trail; the caller checks for one. A model without a livery keeps the template's colours.
void SpaceAgent::TintTrail() {
    const ShipLivery* livery = meshObject ? meshObject->GetComponent<ShipLivery>() : nullptr;
    if (!livery) return;
    // The engines' colour; the alphas stay as the template set them.
    const glm::vec3 engine(ShipColours::Scheme(livery->scheme).engine);
    TrailSettings settings = trail->Settings();
    settings.startColour = glm::vec4(engine, settings.startColour.w);
    settings.endColour = glm::vec4(engine, settings.endColour.w);
    trail->SetSettings(settings);
}

// Sets the ship up in a fixed order: the model comes before the trail, whose tint is read from the
// model, and the track comes before the first use of Training, which depends on it.
void SpaceAgent::InitialiseAgent() {
    if (feverMode) feverMode->SetActive(false);
    if (meshObject) {
        GameObject& model = GetWorld().Instantiate(*meshObject, &GetTransform());
        model.GetTransform().SetLocalScale(Vec3(1.0f));
        model.GetTransform().SetLocalPosition(Vec3(0.0f));
        // From here on meshObject is this ship's own copy, no longer the shared template, so
        // hiding it in a crash affects this ship alone.
        meshObject = &model;
        model.SetActive(true);
    }
    frozen = true;
    slowDownFactor = 0.98f;
    // Starting with this set turns off the late slowdown in GotCheckpoint, so after more than 10
    // races opponents keep their full speed to the end.
    slowed = RacesPlayed() > 10;

    area = GetComponentInParent<SpaceArea>();
    rigidbody = GetComponent<Rigidbody>();
    // This runs while the ship is being enabled, before its children count as active: a search
    // of active children only would never find the trail.
    trail = GetComponentInChildren<TrailEffect>(true);
    if (rigidbody) rigidbody->SetConstraints(RigidbodyConstraints::FreezeRotation);
    if (trail) {
        trail->Clear();
        trail->SetEmitting(false);
        TintTrail();
    }
    if (CompareTag(Tags::Agent)) {
        rayPerception = GetComponent<RayPerceptionSensor>();
    } else if (BehaviourParameters* behaviour = GetComponent<BehaviourParameters>()) {
        // Only opponents fly the policy, even when a ship was made from the opponent template.
        behaviour->behaviourType = BehaviourType::HeuristicOnly;
    }

    SetMaxStep(Training() ? TrainingMaxSteps : 0);
    // The first episode's deadline; later episodes set theirs in ResetShip.
    if (Training()) nextStepTimeout = static_cast<float>(StepCount() + stepTimeout);
    // Players take no part in training, so the ship is switched off before its name is shown.
    if (Training() && CompareTag(Tags::Player)) {
        GetGameObject().SetActive(false);
        return;
    }
    if (playerName) {
        playerName->SetActive(true);
        if (ui::Text* label = playerName->GetComponent<ui::Text>()) label->SetText(agentName);
    }
}

void SpaceAgent::Observe(VectorSensor& sensor) {
    if (CompareTag(Tags::Agent)) ObserveTrack(sensor);
}

// Writes three values for the next gate, in the ship's own frame, then the rays. With four values
// for each of the 13 rays, as in the branch without a sensor, that makes 55. A policy depends on
// this count and order, so changing the groups or tags changes what it must be trained on.
void SpaceAgent::ObserveTrack(VectorSensor& sensor) {
    Vec3 toNext = VectorToNextCheckpoint();
    sensor.AddObservation(toNext.x);
    sensor.AddObservation(toNext.y);
    sensor.AddObservation(toNext.z);
    for (const RayGroup& group : RayGroups) {
        if (rayPerception) {
            rayPerception->Perceive(RayLength, group.angles, DetectableTags, 0.0f, group.endOffset, sensor);
        } else {
            // Without a sensor every ray reads as a miss, so the layout stays the same.
            for (std::size_t i = 0; i < group.angles.size(); ++i) {
                sensor.AddObservation(0.0f);
                sensor.AddObservation(0.0f);
                sensor.AddObservation(1.0f);
                sensor.AddObservation(0.0f);
            }
        }
    }
}

void SpaceAgent::Act(std::span<const float> actions) {
    const float a0 = actions.size() > 0 ? actions[0] : 0.0f;
    const float a1 = actions.size() > 1 ? actions[1] : 0.0f;
    // Accepts discrete choices as well as continuous input: 0, 1 and 2 become 0, 1 and -1, and
    // other values pass unchanged.
    pitchChange = std::fabs(a0 - 2.0f) < EPSILON ? -1.0f : a0;
    yawChange = std::fabs(a1 - 2.0f) < EPSILON ? -1.0f : a1;
    // The input is stored even while frozen, but nothing moves and no gate is counted.
    if (frozen) return;
    ProcessMovement();
    zPosition = Math::RoundToInt(GetTransform().Position().z);
    float radius = ArrivalRadius;
    if (Training()) {
        // Too many steps without a gate cost half a point and send the ship back. ResetShip sets a
        // new deadline, without which this would fire again on the next step.
        if (nextStepTimeout < static_cast<float>(StepCount())) {
            AddReward(-0.5f);
            ResetShip();
        }
        radius = TrainingArrivalRadius;
    }
    // Coming close enough counts as passing the gate, even when its trigger is not touched.
    if (glm::length(VectorToNextCheckpoint()) < radius) GotCheckpoint();
}

void SpaceAgent::Heuristic(std::span<float> actions) {
    if (heuristicSteering) heuristicSteering(*this, actions);
}

// Forward motion comes from a force on the body, while sideways and vertical motion is written
// straight to the position. The bank is worked out last and is the only rotation the ship keeps.
void SpaceAgent::ProcessMovement() {
    const float dt = GetWorld().GetTime().DeltaTime();
    const float multiplier = boost ? boostMultiplier : 1.0f;
    Transform& transform = GetTransform();
    const float r = transform.EulerAngles().z;
    // Euler angles run from 0 to 360, so a bank of 350 becomes -10.
    const float signedBank = r > 180.0f ? r - 360.0f : r;
    // With no yaw the roll steers back to level, harder the further the ship leans: at a third of
    // maxRollAngle the input is -1. With yaw the ship leans against its sign.
    rollChange = std::fabs(yawChange) < EPSILON ? -3.0f * signedBank / maxRollAngle : -yawChange;
    if (CompareTag(Tags::Agent)) {
        // Opponents' inputs change by at most this much a frame, which softens abrupt decisions; a
        // player's input acts at once.
        const float step = SmoothingPerSecond * dt;
        smoothPitchChange = Math::MoveTowards(smoothPitchChange, pitchChange, step);
        smoothYawChange = Math::MoveTowards(smoothYawChange, yawChange, step);
        smoothRollChange = Math::MoveTowards(smoothRollChange, rollChange, step);
    } else {
        smoothPitchChange = pitchChange;
        smoothYawChange = yawChange;
        smoothRollChange = rollChange;
    }
    const float bank = ClampAngle(r + dt * smoothRollChange * rollSpeed, -maxRollAngle, maxRollAngle);
    if (rigidbody) rigidbody->AddForce(Vec3(0.0f, 0.0f, 1.0f) * baseSpeed * multiplier, ForceMode::Force);
    moveVector = Vec3(smoothYawChange * yawSpeed, smoothPitchChange * pitchSPeed, 0.0f);
    // The move is not turned by the bank, so a leaning ship still drifts straight sideways and up.
    transform.SetLocalPosition(transform.LocalPosition() + moveVector * dt);
    // Setting the whole rotation also clears any pitch or heading.
    transform.SetRotation(Math::Euler(0.0f, 0.0f, bank));
}

// Limits an angle in the 0 to 360 form, treating values above 180 as negative. With limits -30 and
// 30, 320 becomes 330, 350 stays, and 40 becomes 30. A slightly negative input such as -10 is
// first read as 350.
float SpaceAgent::ClampAngle(float angle, float from, float to) {
    if (angle < 0.0f) angle += 360.0f;
    if (angle > 180.0f) return std::max(angle, from + 360.0f);
    return std::min(angle, to);
}

Vec3 SpaceAgent::VectorToNextCheckpoint() {
    if (!area || area->Checkpoints.empty()) return Vec3(0.0f);
    // Past the last gate the index is held there, so the finish remains the target.
    NextCheckpointIndex = std::min(NextCheckpointIndex, static_cast<int>(area->Checkpoints.size()) - 1);
    GameObject* next = area->Checkpoints[static_cast<std::size_t>(NextCheckpointIndex)].Get();
    if (!next) return Vec3(0.0f);
    const Transform& transform = GetTransform();
    // The inverse rotation takes the world offset into the ship's frame; FollowSteering multiplies
    // by the rotation to undo it.
    return glm::inverse(transform.Rotation()) * (next->GetTransform().Position() - transform.Position());
}

// Advances the gate index and applies what depends on it. It is reached both from the distance
// check in Act and from triggers.
void SpaceAgent::GotCheckpoint() {
    ++NextCheckpointIndex;
    const int count = area ? static_cast<int>(area->Checkpoints.size()) : 0;
    if (Training()) {
        AddReward(1.0f);
        nextStepTimeout = static_cast<float>(StepCount() + stepTimeout);
        // The last gate of the track earns a second point and starts the next lap from gate 0
        // after a pause.
        if (NextCheckpointIndex == count) {
            AddReward(1.0f);
            NextCheckpointIndex = 0;
            StartRoutine(ExplosionReset());
        }
    }
    // Opponents lose a little speed for the last third of the track. With 25 gates the integer
    // division gives 16, so it happens when the index reaches 16. The slowed flag keeps later
    // gates from multiplying the speed down again.
    if (!slowed && count > 0 && NextCheckpointIndex >= (2 * count) / 3 && CompareTag(Tags::Agent)) {
        slowed = true;
        baseSpeed *= slowDownFactor;
    }
}

void SpaceAgent::OnTriggerEnter(Collider& other) {
    GameObject& object = other.GetGameObject();
    if (object.CompareTag(Tags::Checkpoint)) {
        GotCheckpoint();
    } else if (object.CompareTag(Tags::FinishLine)) {
        // Outside training the ship flies on for a moment and stops (run on the ship itself).
        if (Training()) {
            GotCheckpoint();
        } else if (raceManager) {
            // The finish is recorded on contact, before the ship starts to slow down.
            raceManager->RecordFinish(*this);
            StartRoutine(raceManager->SlowDown(Ref<SpaceAgent>(this), false));
        }
    } else if (object.CompareTag(Tags::Boost)) {
        StartRoutine(Booster(0.5f));
        // A boost gate is also a gate of the track, so it advances the index like the others.
        GotCheckpoint();
    } else if (object.CompareTag(Tags::Present)) {
        if (PresentBox* box = object.GetComponent<PresentBox>()) box->AgentTrigger();
    }
}

void SpaceAgent::OnCollisionEnter(const Collision& collision) {
    // Contacts matter here in training only: side walls cost a full point, the floor and untagged
    // objects half, and each of them resets the ship.
    if (!Training() || !collision.gameObject) return;
    const GameObject& other = *collision.gameObject;
    if (other.CompareTag(Tags::Left) || other.CompareTag(Tags::Rigth)) {
        AddReward(-1.0f);
        ResetShip();
    } else if (other.CompareTag(Tags::Down) || other.CompareTag(Tags::Untagged)) {
        AddReward(-0.5f);
        ResetShip();
    }
}

// Works in two passes: the first breaks the destructible obstacles in the sphere, the second
// pushes the loose bodies away. The smasher is credited for the obstacles and may be null.
void SpaceAgent::SmashAndBlowAway(World& world, const Vec3& centre, float radius, float force, float upwardsModifier,
                                  SpaceAgent* smasher) {
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    // A boost smashes every frame: the overlaps go into one kept buffer. Taken out while in use, so
    // a smash started from inside this one (a spawned wreck's hooks) only gets a fresh buffer.
    static thread_local std::vector<Collider*> kept;
    std::vector<Collider*> found;
    found.swap(kept);
    physics.OverlapSphere(centre, radius, found);
    for (Collider* collider : found) {
        if (Destructible* obstacle = collider->GetComponent<Destructible>()) obstacle->Destroy(smasher);
    }
    // The sphere is searched again because breaking obstacles can spawn broken versions that the
    // first list doesn't hold.
    physics.OverlapSphere(centre, radius, found);
    for (Collider* collider : found) {
        Rigidbody* body = collider->AttachedRigidbody();
        // Colliders without a body can't be pushed. A body with several colliders in the list is
        // pushed once for each.
        if (!body) continue;
        const GameObject& object = body->GetGameObject();
        // Ships, missiles and presents are left out, so a boost doesn't knock them off course.
        if (object.CompareTag(Tags::Player) || object.CompareTag(Tags::Misil) || object.CompareTag(Tags::Agent) ||
            object.CompareTag(Tags::Present)) {
            continue;
        }
        body->AddExplosionForce(force, centre, radius, upwardsModifier, ForceMode::Force);
    }
    // Clearing drops the collider pointers, which could be stale by the next call, but keeps the
    // memory for reuse.
    found.clear();
    kept.swap(found);
}

// Smashes around the ship once a frame until the given game time has passed; 0.5 seconds is about
// 30 frames at 60 a second.
Routine SpaceAgent::Booster(float seconds) {
    float timer = 0.0f;
    boost = true;
    while (timer < seconds) {
        SmashAndBlowAway(GetWorld(), GetTransform().Position(), BoostRadius, BoostForce, BoostUpwardsModifier, this);
        timer += GetWorld().GetTime().DeltaTime();
        co_await waitFrame;
    }
    // While fever mode is active the boost must outlast this routine, so the flag is left on.
    if (!feverMode || !feverMode->ActiveInHierarchy()) boost = false;
}

// Plays a crash over several frames: the ship drifts and spins, its model gives way to the
// explosion for a second, and then the object is switched off.
Routine SpaceAgent::CrashAgent(Vec3 hit) {
    // Runs on the caller's object: the ship itself may go away during the waits.
    Ref<SpaceAgent> self(this);
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    // A second hit during a crash ends here, so only one sequence moves the ship.
    if (crashing) co_return;
    crashing = true;
    const float dx = std::fabs(hit.x) < EPSILON ? 0.5f : 0.0f;
    // A hit below the centre pushes the ship up by twice its depth, but at least 1: -2 gives 4 and
    // -0.3 gives 1.
    const float dy = hit.y < 0.0f ? std::max(-2.0f * hit.y, 1.0f) : 1.0f;
    // The distance covered in one physics step at current speed, so it must be read before
    // baseSpeed is cleared below.
    const float dz = GetTransform().Forward().z * baseSpeed * GetWorld().GetTime().FixedDeltaTime();
    const Vec3 drift = Vec3(dx, dy, dz) / 10.0f;
    FreezeAgent();
    yawChange = 0.0f;
    baseSpeed = 0.0f;
    pitchChange = 0.0f;
    for (int i = 0; i < CrashFrames; ++i) {
        Transform& transform = GetTransform();
        transform.SetPosition(transform.Position() + drift);
        transform.SetRotation(Math::Euler(0.0f, 0.0f, CrashSpinDegreesPerFrame * static_cast<float>(i)));
        co_await waitFrame;
        // The ship may have been destroyed during the wait, and touching its members would then be
        // invalid.
        if (!self) co_return;
    }
    if (meshObject) meshObject->SetActive(false);
    if (explosionEffect) explosionEffect->SetActive(true);
    co_await waitOneSec;
    if (!self) co_return;
    // The object is switched off before its model is restored, so the whole ship doesn't flash up
    // again. The restored parts are ready for when it is next enabled.
    GetGameObject().SetActive(false);
    if (meshObject) meshObject->SetActive(true);
    if (explosionEffect) explosionEffect->SetActive(false);
    crashing = false;
}

// The freeze holds the ship at its new place for a second before it flies again.
Routine SpaceAgent::ExplosionReset() {
    FreezeAgent();
    ResetShip();
    co_await waitOneSec;
    ThawAgent();
}

// Stops the ship where it is and levels it. The rotation is set on both the transform and the body
// so that the two agree, and the locked constraints keep the body from moving.
void SpaceAgent::FreezeAgent() {
    frozen = true;
    GetTransform().SetRotation(Math::Identity());
    if (rigidbody) {
        rigidbody->SetRotation(Math::Identity());
        rigidbody->SetConstraints(RigidbodyConstraints::FreezeAll);
        rigidbody->Sleep();
    }
    if (trail) trail->SetEmitting(false);
}

void SpaceAgent::ThawAgent() {
    frozen = false;
    if (rigidbody) {
        rigidbody->WakeUp();
        rigidbody->SetConstraints(RigidbodyConstraints::None);
        // Position is free again but rotation stays locked, since ProcessMovement sets the bank
        // itself and collisions must not turn the ship.
        rigidbody->SetConstraints(RigidbodyConstraints::FreezeRotation);
    }
    // Initialisation, freezes and resets stop the trail; a flying ship leaves one again.
    if (trail) trail->SetEmitting(true);
}

// Sends the ship back through the track with no leftover motion. It does not change the frozen
// flag, so a flying ship flies on from its new place.
void SpaceAgent::ResetShip() {
    ++resetCount;
    GetTransform().SetRotation(Math::Identity());
    if (rigidbody) {
        rigidbody->SetRotation(Math::Identity());
        rigidbody->SetVelocity(Vec3(0.0f));
        rigidbody->SetAngularVelocity(Vec3(0.0f));
    }
    if (trail) trail->SetEmitting(false);
    if (area) area->ResetAgentPosition(*this, false);
    if (Training()) nextStepTimeout = static_cast<float>(StepCount() + stepTimeout);
}

// Asks the track for a new position only; the reset count and the deadline are not touched here.
void SpaceAgent::EpisodeDone() {
    if (area) area->ResetAgentPosition(*this, false);
}

}  // namespace starlane
