// What a player feels of a boost: the chase camera's lens kicks wide and eases back, speed lines
// rush past the view and the boost's whoosh plays.
//
// Watches the player's ship of the race controller: a boost begins when the ship's `boost` flag
// comes on (a boost gate or fever mode) and ends when it goes off, which stops the lines (the
// kick runs its own timeline). The whoosh is left out in fever mode, which has its own sound.
// Nothing happens while no race has a player's ship.
#pragma once

#include "engine/rig/FovKick.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class AudioSource;
class RaceManager;
class SpaceAgent;
class SpeedStreaks;
class VirtualCamera;

class BoostFeedback : public Component {
public:
    BoostFeedback() = default;
    BoostFeedback(const BoostFeedback& other) = default;

    /// Whose player's ship to watch.
    Ref<RaceManager> raceManager;
    /// The chase camera whose lens is kicked.
    Ref<VirtualCamera> lens;
    /// The kick: about as long as a boost gate's 1.5 s boost.
    FovKick kick{12.0f, 0.12f, 0.6f, 0.9f};
    /// The speed lines on the real camera.
    Ref<SpeedStreaks> streaks;
    /// The whoosh.
    Ref<AudioSource> boostSound;

    void Update() override;

private:
    Ref<SpaceAgent> watched;
    bool wasBoosting = false;
};

}  // namespace starlane
