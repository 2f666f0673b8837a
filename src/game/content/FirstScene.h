// Builds the first scene of the game (build index 0): the objects that live for the whole run
// (PersistentObjects), the profile, and the loading bar (MainSceneLoading) on a canvas of its own.
//
// The loading bar fills in half a second and then loads the profile's level. The tutorial that a
// new player (level 0) meets in this scene is not here yet, so the bar hands a new player to
// level 1 instead (see MainSceneLoading::sceneHasTutorial).
#pragma once

#include <string>

#include "engine/scene/Ref.h"

namespace starlane {

class MainSceneLoading;
class Player;
class World;

struct FirstScene {
    Ref<MainSceneLoading> loading;
    Ref<Player> player;

    /// Creates every object of the first scene in `world`; `namesText` is the names asset's text.
    static FirstScene Build(World& world, const std::string& namesText);
};

}  // namespace starlane
