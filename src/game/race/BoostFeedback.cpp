/*
 * Compares the watched ship's boost state with that of the last frame and starts or stops the
 * effects only on a change.
 */
#include "game/race/BoostFeedback.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/SpeedStreaks.h"
#include "engine/rig/VirtualCamera.h"
#include "game/race/RaceManager.h"
#include "game/ships/SpacePlayer.h"

namespace starlane {

void BoostFeedback::Update() {
    SpacePlayer* ship = raceManager ? raceManager->spacePlayer.Get() : nullptr;
    if (ship != watched.Get()) {
        // A new race's ship: what the old one did is over.
        watched = ship;
        wasBoosting = false;
        if (streaks) streaks->Stop();
    }
    // A frozen ship counts as not boosting; if it thaws with boost still on, that is a new
    // beginning and the effects start again.
    const bool boosting = ship && ship->boost && !ship->frozen;
    if (boosting && !wasBoosting) {
        if (lens) lens->Kick(kick);
        if (streaks) streaks->Play();
        if (boostSound && !ship->fevermode) boostSound->Play();
    } else if (!boosting && wasBoosting) {
        if (streaks) streaks->Stop();
    }
    wasBoosting = boosting;
}

}  // namespace starlane
