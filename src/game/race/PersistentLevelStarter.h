// A starter object that survives scene loads and, at its start, loads the scene whose build index
// is the profile's level number (1 without a profile). Which scenes carry one is up to the scene;
// the level flow does not need it, and no scene the game builds carries one.
//
// Traps:
// - The level number is taken as the build index itself: level L loads scene L, which holds
//   level L - 1 (LevelHandler::LoadNextLevel loads L + 1). Use the level handler to go to the
//   profile's level.
// - A scene it loads must not carry another starter: that one would load again at its start.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class Player;

class PersistentLevelStarter : public Component {
public:
    /// The profile (scene); unset loads scene 1.
    Ref<Player> player;

    void Start() override;
};

}  // namespace starlane
