// The player's ship: a SpaceAgent whose action comes from the on-screen joystick (pitch =
// Vertical, yaw = Horizontal, passed on unchanged), with its own contact handlers: diamonds,
// magnets, boost gates, gift boxes, the finish, wall scrapes and, in fever mode, rams.
//
// Tagged "player", so its inputs act without smoothing and it never gets the opponents'
// handicap; it counts checkpoints only by the arrival test of every decision step, never by
// touching a checkpoint's trigger.
//
// Traps:
// - The race set-up fills joystick, the cameras, the effects and player before the ship's object
//   is activated; initialisation takes the ship's name from that profile.
// - The joystick's axes are passed unchanged: no snapping of near-full deflections.
#pragma once

#include <vector>

#include "game/ships/SpaceAgent.h"

namespace starlane {

class GameManager;
class ParticleEffect;
class Player;
class VirtualCamera;
namespace ui {
class Joystick;
}

class SpacePlayer : public SpaceAgent {
public:
    /// Source of the two axes, each in [-1, 1].
    Ref<ui::Joystick> joystick;
    Ref<Rigidbody> rb;
    /// The chase camera; made to follow and look at this ship.
    Ref<VirtualCamera> mainCameraFollow;
    /// Played and stopped by fever mode.
    Ref<ParticleEffect> boostParticle;
    /// The profile.
    Ref<Player> player;
    /// Tolerance of joystick snapping (kept for the data; the axes pass unchanged).
    float epsi = 0.01f;
    Ref<GameManager> game;
    /// Seconds the magnet state lasts.
    float magnetDuration = 3.0f;
    bool magnetEffect = false;
    /// Played on every diamond picked up.
    Ref<ParticleEffect> diamondPickup;
    /// Scrape effects for a wall below, on the left and on the right.
    Ref<ParticleEffect> dragDownParticle;
    Ref<ParticleEffect> dragLeftParticle;
    Ref<ParticleEffect> dragRightParticle;
    /// Played by the gadget controller when a missile takes an opponent down.
    Ref<ParticleEffect> misilKill;
    /// Seconds of flight without a hit before a celebration effect plays, and the count so far.
    float coolTimer = 6.0f;
    float coolTHelper = 0.0f;
    std::vector<Ref<ParticleEffect>> coolParticles;
    /// Played when the ship takes a boost gate.
    Ref<ParticleEffect> shortBoostParticle;
    /// Fever mode is running on this ship (set and cleared by fever mode).
    bool fevermode = false;

    /// The flight model's initialisation, then the chase camera, the screen controller, the rigid body.
    void InitialiseAgent() override;
    /// (pitch, yaw) from the joystick; (0, 0) when tagged "agent". Counts clean flying time.
    void Heuristic(std::span<float> actions) override;
    /// finishline, diamond, magnet, boost, present; anything else does nothing.
    void OnTriggerEnter(Collider& other) override;
    /// Wall scrapes, fever rams and the haptic pulse of a hit.
    void OnCollisionEnter(const Collision& collision) override;

    /// One diamond for the current race, and the pickup effect.
    void DiamondPickUp();
    /// The magnet state for magnetDuration seconds (run on this ship).
    Routine MagnetEffect();
    /// Plays one scrape effect (the first flag set) and ends a frame later.
    Routine DragDownCo(bool dragDwn, bool dragL, bool dragR);
};

}  // namespace starlane
