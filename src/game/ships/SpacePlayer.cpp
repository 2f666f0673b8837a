/*
 * Flies the player's ship from the joystick and answers its contacts with effects, haptics and
 * routines. InitialiseAgent hooks up the camera and caches the game manager, which later calls
 * test for null. Heuristic writes the action and also runs the coolTHelper clock, which
 * OnCollisionEnter sets back to zero. Contact effects that last longer than one call run as
 * routines on this ship.
 */
#include "game/ships/SpacePlayer.h"

#include "engine/device/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/World.h"
#include "engine/ui/Joystick.h"
#include "game/core/Tags.h"
#include "game/flow/GameManager.h"
#include "game/flow/Player.h"
#include "game/gadgets/PresentBox.h"
#include "game/race/RaceManager.h"

namespace starlane {

namespace {
void Play(const Ref<ParticleEffect>& effect) {
    if (effect) effect->Play();
}
}  // namespace

void SpacePlayer::InitialiseAgent() {
    // A ship tagged as an agent keeps the agentName it already has; otherwise the profile's name
    // is copied, before the base initialisation runs.
    if (!CompareTag(Tags::Agent) && player && player->playerName) agentName = *player->playerName;
    SpaceAgent::InitialiseAgent();
    coolTHelper = 0.0f;
    if (mainCameraFollow) {
        mainCameraFollow->follow = &GetTransform();
        mainCameraFollow->lookAt = &GetTransform();
    }
    game = GameManager::Instance(GetWorld());
    if (game) game->currentLevelDiamonds = 0;
    magnetDuration = 3.0f;
    rb = GetComponent<Rigidbody>();
}

void SpacePlayer::Heuristic(std::span<float> actions) {
    if (actions.size() < 2) return;
    if (CompareTag(Tags::Agent)) {
        actions[0] = 0.0f;
        actions[1] = 0.0f;
        return;
    }
    if (game && !game->gameOver) {
        // The clock gains one update's delta time per call and stands still once gameOver is set.
        // With coolTimer at 6, calls of 0.02 s reach it after about 300.
        coolTHelper += GetWorld().GetTime().DeltaTime();
        if (coolTHelper >= coolTimer) {
            if (!coolParticles.empty()) {
                const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(coolParticles.size()));
                Play(coolParticles[static_cast<std::size_t>(pick)]);
            }
            coolTHelper = 0.0f;
        }
    }
    actions[0] = joystick ? joystick->Vertical() : 0.0f;
    actions[1] = joystick ? joystick->Horizontal() : 0.0f;
}

void SpacePlayer::OnTriggerEnter(Collider& other) {
    GameObject& object = other.GetGameObject();
    Haptics& haptics = GetWorld().GetSystem<Haptics>();
    if (object.CompareTag(Tags::FinishLine)) {
        if (raceManager) raceManager->FinishAnimation(*this);
    } else if (object.CompareTag(Tags::Diamond)) {
        haptics.Light();
        GetWorld().Destroy(object);
        DiamondPickUp();
    } else if (object.CompareTag(Tags::Magnet)) {
        StartRoutine(MagnetEffect());
    } else if (object.CompareTag(Tags::Boost)) {
        // Fever mode swallows the gate: no Booster, pulse or effect.
        if (fevermode) return;
        haptics.Light();
        StartRoutine(Booster(1.5f));
        Play(shortBoostParticle);
    } else if (object.CompareTag(Tags::Present)) {
        if (PresentBox* box = object.GetComponent<PresentBox>()) box->PlayerTrigger();
        haptics.Light();
    }
}

void SpacePlayer::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject) return;
    GameObject& other = *collision.gameObject;
    // Touching anything but the bottom ends the clean stretch, so this comes before the wall
    // branches, which return early.
    if (!other.CompareTag(Tags::Bottom)) coolTHelper = 0.0f;
    if (other.CompareTag(Tags::Left)) {
        StartRoutine(DragDownCo(false, true, false));
        return;
    }
    if (other.CompareTag(Tags::Right)) {
        StartRoutine(DragDownCo(false, false, true));
        return;
    }
    if (other.CompareTag(Tags::Down)) {
        StartRoutine(DragDownCo(true, false, false));
        return;
    }
    Haptics& haptics = GetWorld().GetSystem<Haptics>();
    if (other.CompareTag(Tags::Agent) && fevermode) {
        haptics.Light();
        if (game) game->EnemyKillHelper();
        // The kill is reported before this test, so it does not depend on the component. The crash
        // routine runs on this ship, the caller.
        if (SpaceAgent* rammed = other.GetComponent<SpaceAgent>()) {
            StartRoutine(rammed->CrashAgent(rammed->GetTransform().Position()));
        }
        return;
    }
    // Walls and fever rams have returned by now. Hitting an opponent without fever resets the
    // clock above but gives no pulse.
    if (!boost && !other.CompareTag(Tags::Bottom) && !other.CompareTag(Tags::Agent) && !other.CompareTag(Tags::Misil)) {
        haptics.Medium();
    }
}

void SpacePlayer::DiamondPickUp() {
    if (game) game->currentLevelDiamonds += 1;
    Play(diamondPickup);
}

Routine SpacePlayer::MagnetEffect() {
    magnetEffect = true;
    co_await WaitForSeconds(magnetDuration);
    magnetEffect = false;
}

Routine SpacePlayer::DragDownCo(bool dragDwn, bool dragL, bool dragR) {
    // The flags are tested in the order down, left, right, so one call plays at most one effect;
    // with none set it only waits a frame.
    if (dragDwn) {
        Play(dragDownParticle);
    } else if (dragL) {
        Play(dragLeftParticle);
    } else if (dragR) {
        Play(dragRightParticle);
    }
    co_await NextFrame{};
}

}  // namespace starlane
