// A script of the game: the steps that `starlane play --script FILE` and `starlane tour` run in
// order (ScriptDriver runs them). A script file is a JSON list of steps, each an object with one
// action:
//
//   {"wait": 2.5}                                   game seconds
//   {"until": {CONDITION}, "timeout": 10}           waits until the condition holds (default 10 s)
//   {"tap": "Start race", "timeout": 2}             an element by object name or visible label,
//                                                   tapped at its centre; waits up to the timeout
//                                                   (default 0) for it to be tappable
//   {"key": "Escape"}                               a key pressed and released (KeyCode names)
//   {"pilot": "idle" | "follow" | "policy"}         who flies the player's ship from now on
//   {"shot": "menu.png", "name": "Start menu"}      a picture of the next frame; the name is
//                                                   optional (the tour's index lists it)
//   {"expect": {CONDITION}}                         the condition must hold now
//
// A CONDITION holds one or more of: "page" (a page name, e.g. "StartMenu", "LevelWin"), "scene"
// (build index), "profile" (members of the live profile and their values, e.g. {"coins": 17}),
// "saved" (the same, read from the save file), "text" (element name -> the text it shows),
// "visible" and "hidden" (element names or labels, one or a list).
//
// Parse() refuses anything else with the file, the line and the step's number (counted from 1),
// as in "tour.json:7: step 3: wait: expected 0 to 3600 game seconds, got -1": unknown actions or
// keys, wrong types, unknown page, member or key names, negative or huge times. Text that is not
// JSON is refused with its line and column ("tour.json:3:11: not valid JSON: ...").
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/device/KeyCode.h"
#include "game/flow/GameManager.h"
#include "game/sim/Pilot.h"

namespace starlane {

/// What the game must show for an `until` or `expect` step; unset parts are not checked.
struct ScriptCondition {
    std::optional<GameManager::PageState> page;
    std::optional<int> scene;
    /// Profile member name -> expected value (as the profile command prints it in JSON).
    std::vector<std::pair<std::string, nlohmann::json>> profile;
    /// The same for the save file on disk.
    std::vector<std::pair<std::string, nlohmann::json>> saved;
    /// Element name -> the text it shows.
    std::vector<std::pair<std::string, std::string>> text;
    /// Elements (by object name or label) that must be shown / must not be shown.
    std::vector<std::string> visible;
    std::vector<std::string> hidden;
};

struct ScriptStep {
    enum class Kind { Wait, Until, Tap, Key, Pilot, Shot, Expect, Swipe };

    Kind kind = Kind::Wait;
    /// Wait: game seconds to run; until and tap: the timeout in game seconds; swipe: its length.
    double seconds = 0.0;
    /// Until and expect.
    ScriptCondition condition;
    /// Tap and swipe: the element's object name or label. Shot: the picture's file.
    std::string target;
    /// Swipe: how far the finger moves from the element's centre, in fractions of the element's
    /// width and height (x to the right, y as the screen's pixels run); `seconds` is how long it takes.
    double byX = 0.0;
    double byY = 0.0;
    /// Shot: its name in an index (may be empty).
    std::string title;
    KeyCode key = KeyCode::None;
    Pilot pilot = Pilot::Idle;
    /// The step as written, in compact JSON (for progress lines).
    std::string text;
    /// The line of the script file on which the step starts (from 1).
    int line = 1;
};

struct Script {
    /// Longest wait or timeout of one step (unit: game seconds).
    static constexpr double MaxStepSeconds = 3600.0;
    /// Timeout of an `until` step that names none (unit: game seconds).
    static constexpr double DefaultUntilSeconds = 10.0;
    /// Largest script file read, and most steps.
    static constexpr std::uintmax_t MaxFileBytes = 1u << 20;
    static constexpr std::size_t MaxSteps = 10000;

    /// The file the steps came from, for messages.
    std::string source;
    std::vector<ScriptStep> steps;

    /// Reads a script from JSON text; nothing, with `error` naming `source` and the step, when
    /// it is malformed.
    static std::optional<Script> Parse(std::string_view text, const std::string& source, std::string& error);
    /// Reads a script file (a regular file of at most MaxFileBytes).
    static std::optional<Script> Load(const std::filesystem::path& file, std::string& error);

    /// The action's word in a script ("wait", "tap", ...).
    static const char* KindName(ScriptStep::Kind kind);
    /// A key's name in scripts: the KeyCode's own ("Escape", "Return", "A", "Alpha1", ...).
    static const char* KeyName(KeyCode key);
    /// The key of a name, or nothing.
    static std::optional<KeyCode> ParseKey(std::string_view name);
};

}  // namespace starlane
