// The level handler: one object for the whole run of the app, kept through scene loads, that
// holds the countdown sounds and the game music (so the music plays on across levels).
//
// The loading of levels by the profile's level number comes with the level flow; the race uses
// only the sounds.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class AudioSource;

class LevelHandler : public Component {
public:
    /// The single instance of this world, or null.
    static LevelHandler* Instance(World& world);

    /// Index 0: the tick of each countdown number; index 1: the start sound.
    std::vector<Ref<AudioSource>> countdown;
    /// The game music; the countdown halves its volume. Unset: the countdown shows no numbers.
    Ref<AudioSource> gameSound;
    /// The shop has been visited during this run.
    bool shopClicked = false;

    /// Claims the instance (a second copy destroys itself) and survives scene loads.
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace starlane
