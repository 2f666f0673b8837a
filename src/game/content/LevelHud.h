// The HUD of a regular level scene, laid out for a 1080 x 1920 portrait screen and scaled with
// the width: one canvas holding, in drawing order, the race page (place text, progress bar with
// the leader's and the player's markers, and the countdown's numbers and opponents panel), the
// joystick, the results page and the start menu.
//
// Build() makes the objects and returns the references the scene's controllers are wired to;
// each page has its own builder in LevelHud.cpp, so a new page or HUD element is one more builder
// and one more member here. Everything is built as the scene starts it: pages active (the screen
// controller shows one at a time), markers, countdown numbers and panel hidden until the race
// shows them.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace starlane {

class CountdownUI;
class World;

struct LevelHud {
    /// The race page: place text and progress bar.
    struct RacePage {
        ui::RectTransform& page;
        ui::Text& positionText;
        /// Filled horizontally with the player's progress.
        ui::Image& progressBar;
        /// On the bar; hidden until the race places it.
        ui::Image& leaderMarker;
        /// On the bar; hidden until the race places it.
        ui::Image& playerMarker;
        /// Rides with the player's marker.
        ui::Text& playerMarkerName;
    };
    /// The results page: one row per place.
    struct ResultsPage {
        ui::RectTransform& page;
        /// The name text of each row, first place first.
        std::vector<Ref<ui::Text>> rows;
    };
    /// The start menu: the level's name and a start button (not yet wired).
    struct StartMenu {
        ui::RectTransform& page;
        ui::Button& startButton;
    };

    /// The canvas every page hangs from.
    ui::RectTransform& canvas;
    RacePage race;
    /// On the race page.
    CountdownUI& countdown;
    /// Under the pages; the screen controller shows it during the race only.
    ui::Joystick& joystick;
    ResultsPage results;
    StartMenu menu;

    /// Creates the canvas and every page in `world`; `levelName` is shown on the start menu.
    static LevelHud Build(World& world, const std::string& levelName);
};

}  // namespace starlane
