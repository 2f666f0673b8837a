// Runs a Script in a running game, the way a player at the screen would: taps go through Input
// and the pointer router (so a covered, hidden or disabled button fails the step), keys through
// Input, and the pilot holds the player's joystick while a race runs. The game is whatever the
// world holds (started as the app starts it); the driver only feeds input, runs frames through its
// host and looks at the pages, the UI, the profile and the save file.
//
// Frames are 1/60 s each, so a script with the same seed repeats exactly. `wait`, `until` and the
// tap's timeout count game seconds (the time scale applies). A shot runs one frame and keeps its
// picture; a tap runs two (finger down, finger up), a key two (down, up).
//
// Outcome: Passed; Failed (exit code 3) when a check does not hold, an `until` or a tap times
// out, or the game quits with steps left; Error (exit code 1) when the run cannot go on (a shot
// not written, the policy not read, the host closed). Every message names the script file, the line
// the step starts on and the step, counted from 1 ("tour.json:7: step 3 (tap): ...").
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/sim/JoystickPilot.h"
#include "game/sim/Script.h"

namespace starlane {

class RaceManager;
class SpacePlayer;
class World;

/// What runs the frames of a scripted game: headless (HeadlessHost) or a window.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    /// Runs one frame of Time::DefaultFrameSeconds; false when the host cannot go on (its window
    /// was closed).
    virtual bool Frame() = 0;
    /// Runs one frame as Frame() does and writes the picture it draws to `file` as a PNG (the
    /// folder exists); false with `error` set when it cannot.
    virtual bool Shot(const std::filesystem::path& file, std::string& error) = 0;
};

/// One picture a script took.
struct ScriptShot {
    /// The shot's name in the script ("" when it has none).
    std::string title;
    /// Where the picture was written.
    std::filesystem::path file;
    /// The page and scene shown when it was taken.
    std::string page;
    int scene = -1;
};

struct ScriptOutcome {
    enum class Status { Passed, Failed, Error };
    static constexpr int FailedExitCode = 3;
    static constexpr int ErrorExitCode = 1;

    Status status = Status::Passed;
    /// Why it failed: the file, the step and what was seen.
    std::string message;
    std::vector<ScriptShot> shots;
    /// Frames run and game seconds passed.
    int frames = 0;
    double gameSeconds = 0.0;
    /// The game asked to quit (after the last step when Passed).
    bool quit = false;

    /// 0, FailedExitCode or ErrorExitCode.
    int ExitCode() const;
};

class ScriptDriver {
public:
    struct Settings {
        /// The model file of the policy pilot (read when a script first asks for it).
        std::filesystem::path policyFile = std::filesystem::path(STARLANE_ASSETS_DIR) / "policy" / "opponent.policy";
        /// Relative shot files are written under this folder (created when missing).
        std::filesystem::path shotFolder = ".";
        /// Told one line per step as it starts; may be empty.
        std::function<void(const std::string&)> progress;
    };

    /// The world runs the game; the host runs its frames. Both outlive the driver.
    ScriptDriver(World& world, ScriptHost& host, Settings settings);

    /// Runs every step in order, stopping at the first that fails.
    ScriptOutcome Run(const Script& script);

    /// What does not hold of `condition` in `world` now ("" when all of it holds), e.g.
    /// "page is StartMenu, expected LevelWin; profile.coins is 7, expected 17".
    static std::string Mismatch(World& world, const ScriptCondition& condition);

private:
    enum class Advance { Ran, Quit, Closed };

    // The step's outcome: "" when it passed; Failed or Error messages without the step prefix.
    struct StepResult {
        ScriptOutcome::Status status = ScriptOutcome::Status::Passed;
        std::string message;
    };

    StepResult RunStep(const ScriptStep& step, ScriptOutcome& outcome);
    StepResult Wait(double seconds);
    StepResult Until(const ScriptStep& step);
    StepResult Tap(const ScriptStep& step);
    StepResult Swipe(const ScriptStep& step);
    StepResult Key(const ScriptStep& step);
    StepResult SetPilot(Pilot kind);
    StepResult Shot(const ScriptStep& step, ScriptOutcome& outcome);
    // Runs one frame (the pilot steering first) through the host, or a shot's frame.
    Advance Step(const std::function<bool()>& frame);
    Advance Step();
    // Runs frames until `done` holds or `seconds` of game time have passed; `done` is tested
    // before each frame. False when it timed out; `advance` says why it stopped early.
    bool RunFor(double seconds, const std::function<bool()>& done, Advance& advance);
    StepResult Stopped(Advance advance) const;
    void Steer();

    World& world;
    ScriptHost& host;
    Settings settings;
    std::unique_ptr<JoystickPilot> pilot;
    Ref<RaceManager> race;
    Ref<SpacePlayer> lastShip;
    int searchCooldown = 0;
    int frames = 0;
};

}  // namespace starlane
