// Builds a regular level scene from a level file: the track of TrackScene, the ship templates
// (the player's ship and the opponent with every ship model), the scene's controllers (screen
// controller, profile, race controller, countdown), the objects that survive scene loads (level
// handler with the countdown sounds and the music, the name pool, the touch-drag service), the
// cameras (the start camera on the grid, the race camera behind the player) and the race HUD:
// place text, progress bar with the player's and the leader's markers, countdown numbers,
// opponents panel, results list, joystick and the start button of the start menu.
//
// Build() makes it in named pieces, each its own function: the persistent objects, the track, the
// ship templates, the cameras, the player's effects, the HUD (LevelHud, one builder per page),
// the controllers, and the race controller's wiring to all of them.
//
// The scene waits on the start menu; the start button (or RaceManager::StartRaceFunc from code)
// starts the race. After the finish the results stay up until a key or a tap loads the scene
// again for the next race.
#pragma once

#include <string>

#include "engine/scene/Ref.h"
#include "game/content/GadgetScene.h"
#include "game/content/LevelData.h"
#include "game/content/TrackScene.h"

namespace starlane {

class CountdownUI;
class GameManager;
class Player;
class RaceManager;
class World;

struct LevelScene {
    TrackScene track;
    Ref<RaceManager> race;
    Ref<GameManager> game;
    Ref<Player> player;
    Ref<CountdownUI> countdown;
    /// The gadget controller, the pickup placer and the tap.
    GadgetScene gadgets;
    /// The opponent template (first template group of the race controller).
    Ref<GameObject> opponentTemplate;
    Ref<GameObject> playerTemplate;

    /// Creates every object of the level scene in `world`; `namesText` is the names asset's text.
    static LevelScene Build(World& world, const LevelData& level, const std::string& namesText);
    /// The names asset (assets/names.csv); empty (and an error on the log) when it cannot be read.
    static std::string ReadNamesAsset(World& world);
};

}  // namespace starlane
