// A racing ship: the opponents and, through its subclass SpacePlayer, the player's ship.
//
// Every decision step the ship gets a two-value action (pitch, yaw): an opponent's policy picks
// 0, 1 or 2 per value (read as 0, +1 and -1), the player's joystick gives values in [-1, 1].
// Thrust always pushes along world +z; pitch and yaw only drift the ship vertically and sideways,
// and its body only banks. Progress is counted by touching checkpoint triggers (opponents) and by
// coming within the arrival radius of the next checkpoint at a decision step (every ship).
//
// With the track's trainingMode set, the ship runs the training rules: rewards for checkpoints
// and laps, penalties and a reset for walls and for 300 steps without a checkpoint.
//
// Traps:
// - Booster and the explosion reset run on the ship itself; CrashAgent returns a routine that the
//   CALLER starts on its own object (so it stops if that object goes away).
// - The ship sets its own position and rotation every step; the physics engine only adds the
//   thrust's speed along z.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/agents/Agent.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace starlane {

class RaceManager;
class World;
class RayPerceptionSensor;
class Rigidbody;
class SpaceArea;
class TrailEffect;

class SpaceAgent : public Agent {
public:
    // Decision-step rules.
    /// Arrival radius at a decision step outside training, and in training (units).
    static constexpr float ArrivalRadius = 50.0f;
    static constexpr float TrainingArrivalRadius = 0.5f;
    /// Reach of the boost's smash and push (units) and the push's force.
    static constexpr float BoostRadius = 100.0f;
    static constexpr float BoostForce = 10000.0f;
    static constexpr float BoostUpwardsModifier = 10.0f;
    /// Frames of the crash spin and degrees turned per frame.
    static constexpr int CrashFrames = 40;
    static constexpr float CrashSpinDegreesPerFrame = 20.0f;
    /// Episode length in training (decision steps); 0 (no limit) in play.
    static constexpr int TrainingMaxSteps = 20000;
    /// How fast an opponent's applied inputs follow its commanded ones (per second).
    static constexpr float SmoothingPerSecond = 2.0f;

    /// Forward force at each step before the boost multiplier.
    float baseSpeed = 100.0f;
    /// Vertical drift at pitch input 1 (units per second).
    float pitchSPeed = 20.0f;
    /// Sideways drift at yaw input 1 (units per second).
    float yawSpeed = 50.0f;
    /// Bank rate at roll command 1 (degrees per second).
    float rollSpeed = 100.0f;
    /// Factor on the forward force while boosting.
    float boostMultiplier = 2.0f;
    /// The name label object; its text shows agentName.
    Ref<GameObject> playerName;
    /// A crash sequence is running.
    bool crashing = false;
    /// Before initialisation the template of the visible model; after it the ship's own instance.
    Ref<GameObject> meshObject;
    /// Explosion effect object, inactive until the end of a crash.
    Ref<GameObject> explosionEffect;
    /// The race controller that made the ship.
    Ref<RaceManager> raceManager;
    /// Decision steps allowed between two checkpoints in training.
    int stepTimeout = 300;
    /// Index in the track's checkpoint list of the next checkpoint to reach.
    int NextCheckpointIndex = 0;
    /// World z rounded to the nearest integer (halves to even), refreshed every decision step.
    int zPosition = 0;
    /// The track: the nearest SpaceArea up the hierarchy.
    Ref<SpaceArea> area;
    Ref<Rigidbody> rigidbody;
    Ref<TrailEffect> trail;
    /// The ray sensor (opponents only).
    Ref<RayPerceptionSensor> rayPerception;
    /// Shared waits, made once per ship.
    WaitForSeconds waitOneSec{1.0f};
    WaitForEndOfFrame waitFrame;
    /// Training deadline, in decision steps.
    float nextStepTimeout = 0.0f;
    /// The ship ignores actions.
    bool frozen = false;
    /// The fever-mode child object; inactive after initialisation.
    Ref<GameObject> feverMode;
    float pitchChange = 0.0f;
    float smoothPitchChange = 0.0f;
    float yawChange = 0.0f;
    float smoothYawChange = 0.0f;
    float rollChange = 0.0f;
    float smoothRollChange = 0.0f;
    /// Bank limit both sides (degrees).
    float maxRollAngle = 50.0f;
    /// Boosting: forward force times boostMultiplier.
    bool boost = false;
    /// The drift velocity applied at the last step: (sideways, vertical, 0).
    Vec3 moveVector{0.0f};
    /// Tolerance for a zero yaw input and for an action value of 2.
    float EPSILON = 0.01f;
    /// The handicap is applied already, or does not apply.
    bool slowed = false;
    /// Handicap factor on baseSpeed.
    float slowDownFactor = 0.98f;
    /// The name shown on the label and in the standings.
    std::string agentName = "Player";
    /// Steering used when the ship flies without a policy (tools, test flights); writes the two
    /// action values. Unset: no input.
    std::function<void(SpaceAgent&, std::span<float>)> heuristicSteering;
    /// Times the reset hook ran (penalties, timeouts and laps in training; 0 in play).
    int resetCount = 0;
    /// The gadgets of this ship in the race, by result code (0 fever mode, 1 diamonds, 2 missile,
    /// 3 mini missiles): drawn (by the slot machine, or given at a gadget checkpoint) and fired.
    std::vector<int> gadgetsDrawn;
    std::vector<int> gadgetsFired;
    /// Opponents this ship took down, and breakable obstacles it smashed (by contact, boost,
    /// fever mode or its missiles).
    int kills = 0;
    int smashed = 0;

    // Agent hooks.
    /// Model instantiated, frozen, trail cleared, off and in the model's engine colour.
    void InitialiseAgent() override;
    void Observe(VectorSensor& sensor) override;
    /// An opponent's observations of this ship (next checkpoint offset, then the rays; misses
    /// when it has no ray sensor), whatever its tag: lets a tool fly the player with the policy.
    void ObserveTrack(VectorSensor& sensor);
    void Act(std::span<const float> actions) override;
    void Heuristic(std::span<float> actions) override;
    /// The done hook: the track places the ship again.
    void EpisodeDone() override;
    /// The reset hook at the start of every later episode.
    void BeginEpisode() override { ResetShip(); }

    /// Trigger contacts of an opponent: checkpoints, the finish, boost gates, gift boxes.
    void OnTriggerEnter(Collider& other) override;
    /// Collisions of an opponent: the wall penalties, in training only.
    void OnCollisionEnter(const Collision& collision) override;

    /// Thrust, drift and bank for one step of the current update's delta time.
    void ProcessMovement();
    /// A bank angle into the 0..360 form, limited to [from, to] (degrees, from < 0 < to).
    static float ClampAngle(float angle, float from, float to);
    /// The offset to the next checkpoint in the ship's local frame; clamps NextCheckpointIndex
    /// to the last checkpoint and keeps it.
    Vec3 VectorToNextCheckpoint();
    /// Counts a checkpoint: the index advances, training rewards, the handicap.
    void GotCheckpoint();
    /// Boosts for `seconds`, smashing obstacles and pushing loose props in reach (run on this ship).
    Routine Booster(float seconds);
    /// What a boost and a fever aura do each step: smash every breakable obstacle within `radius`
    /// (counted for `smasher`, may be null), then push every other rigid body there away with an
    /// explosion force (continuous), ships, missiles and gift boxes excepted.
    static void SmashAndBlowAway(World& world, const Vec3& centre, float radius, float force, float upwardsModifier,
                                 SpaceAgent* smasher);
    /// Takes this ship out of the race; `hit` is its own world position. Start it on the caller.
    Routine CrashAgent(Vec3 hit);
    /// In training: frozen, reset, 1 s pause, released (run on this ship after a lap).
    Routine ExplosionReset();
    /// Stops the ship where it is: actions ignored, body locked and asleep, trail off.
    void FreezeAgent();
    /// Releases a frozen ship: body awake with only its rotation locked, trail on.
    void ThawAgent();
    /// The reset hook: level, still, trail off, placed again by the track; counts in resetCount.
    void ResetShip();
    /// The races the player has played, for the handicap (0 until there is a race controller).
    int RacesPlayed() const;

protected:
    /// Whether this ship runs the training rules.
    bool Training() const;
    /// Gives the trail the engines' colour of the model's livery (none: the template's colour).
    void TintTrail();
};

}  // namespace starlane
