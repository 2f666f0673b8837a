// Builds the first scene of the game (build index 0): the tutorial, a short level scene from
// assets/levels/tutorial.json with the props of tutorial.props.json (an obstacle for each
// gesture, a door, spinning rings, flung debris) and the finger hint on a canvas of its own,
// and the loading bar (MainSceneLoading) on top of everything.
//
// The loading bar fills in half a second and then loads the profile's level; a new player
// (level 0) stays for the tutorial, whose win sets level 1. Without a readable tutorial file the
// scene holds only the loading bar and the profile, and the bar hands a new player to level 1
// (MainSceneLoading::sceneHasTutorial clear).
#pragma once

#include <filesystem>
#include <string>

#include "engine/scene/Ref.h"
#include "game/content/LevelScene.h"

namespace starlane {

class MainSceneLoading;
class Player;
class World;
namespace ui {
class Animator;
}

struct FirstScene {
    Ref<MainSceneLoading> loading;
    Ref<Player> player;
    /// The tutorial's level scene (unset pieces without the tutorial file).
    LevelScene tutorial;
    /// The finger hint's animator.
    Ref<ui::Animator> hint;

    /// The tutorial's level file.
    static std::filesystem::path TutorialFile();
    /// The finger hint's animation controller.
    static std::filesystem::path HintFile();
    /// Creates every object of the first scene in `world`; `namesText` is the names asset's text.
    static FirstScene Build(World& world, const std::string& namesText);
};

}  // namespace starlane
