/*
 * Plays a script against a live world, turning each step into injected input, frames or checks and
 * stopping at the first step that does not pass. Run() hands each step to RunStep(), and what the
 * step method returns is then weighed against the game's quit flag. Every frame goes through
 * Step(), which lets the pilot steer, runs the host's frame and counts it, so no step calls the
 * host by itself. Steps that wait share the polling loop in RunFor(), while until and expect share
 * Mismatch(), where an empty string means the condition holds. The race, the last steered ship and
 * the search cooldown are kept between frames, and SetPilot() must reset the ship when it swaps
 * pilots.
 */
#include "game/sim/ScriptDriver.h"

#include <cmath>
#include <cstdio>
#include <system_error>

#include "engine/agents/RayPerceptionSensor.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/scene/World.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/Player.h"
#include "game/flow/ProfileMember.h"
#include "game/flow/SaveSystem.h"
#include "game/race/RaceManager.h"
#include "game/ships/SpacePlayer.h"
#include "game/sim/UiElements.h"

namespace starlane {

namespace {

using Json = nlohmann::json;

// The tapping finger's pointer key in Input; no SDL finger folds to it.
constexpr std::int64_t TapPointer = 0x7a9;
// Frames between two searches for the race controller while a scene has none.
constexpr int RaceSearchFrames = 30;
// A wait gives up when game time runs this many times slower than real time (paused).
constexpr double SlowestTimeScale = 0.01;

// Picks the lambda that fits the member's field type. An unset text becomes JSON null but an unset
// ship list becomes an empty array, so a script expects null for the first and [] for the second.
Json MemberValue(const PlayerData& data, const ProfileMember& member) {
    return member.Visit(
        [&](ProfileMember::Int32Field field) { return Json(data.*field); },
        [&](ProfileMember::BoolField field) { return Json(data.*field); },
        [&](ProfileMember::NullableTextField field) { return data.*field ? Json(*(data.*field)) : Json(nullptr); },
        [&](ProfileMember::TextField field) { return Json(data.*field); },
        [&](ProfileMember::ShipListField field) { return data.*field ? Json(*(data.*field)) : Json::array(); });
}

// Compares profile members with their expected values; appends what differs.
void CompareMembers(const PlayerData& data, const std::vector<std::pair<std::string, Json>>& expected,
                    const std::string& what, std::vector<std::string>& mismatches) {
    // A name that matches no profile member adds no mismatch, so names must have been checked
    // before they get here.
    for (const auto& [name, value] : expected) {
        for (const ProfileMember& member : ProfileMembers) {
            if (member.name != name) continue;
            const Json actual = MemberValue(data, member);
            // Texts come from the save and the script: invalid UTF-8 is shown as U+FFFD, never thrown.
            auto text = [](const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); };
            // Compares the JSON values themselves, so a number matches by value (17 equals 17.0)
            // but the string "17" does not equal the number 17. The text form is built only for
            // the message.
            if (actual != value)
                mismatches.push_back(what + "." + name + " is " + text(actual) + ", expected " + text(value));
        }
    }
}

// The profile in the save file of the world's data folder, or nothing with `problem` set.
std::optional<PlayerData> SavedProfile(World& world, std::string& problem) {
    // Each way to fail fills `problem` with its own reason, which Mismatch() reports as it stands.
    // The file is read again on every call, so an until step on saved members sees a save written
    // while it waits, at the cost of one read per frame.
    if (world.DataFolder().empty()) {
        problem = "the game has no data folder, so no save file";
        return std::nullopt;
    }
    const std::filesystem::path file = world.DataFolder() / SaveSystem::SaveFileName;
    std::string error;
    std::optional<std::vector<unsigned char>> bytes = AtomicFile::Read(file, &error);
    if (!bytes) {
        problem = "the save file " + file.string() + " cannot be read" + (error.empty() ? "" : ": " + error);
        return std::nullopt;
    }
    SaveSystem::Decoded decoded = SaveSystem::Decode(*bytes);
    // Bytes that were read but do not decode to a profile count as a failure too, with the
    // decoder's reason in the message.
    if (decoded.status != SaveSystem::DecodeStatus::Profile) {
        problem = "the save file " + file.string() + " holds no profile: " + decoded.error;
        return std::nullopt;
    }
    return decoded.data;
}

// The text an element shows: its own Text, else the first below it.
const ui::Text* ShownText(const GameObject& element) {
    // The element's own Text wins over one further down, so a button without a Text of its own is
    // judged by its label.
    if (const ui::Text* text = element.GetComponent<ui::Text>()) return text;
    return element.GetComponentInChildren<ui::Text>();
}

std::string Seconds(double seconds) {
    // %g drops trailing zeros: 2.5 gives "2.5 s" and 10.0 gives "10 s".
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

}  // namespace

int ScriptOutcome::ExitCode() const {
    switch (status) {
        case Status::Passed:
            return 0;
        case Status::Failed:
            return FailedExitCode;
        case Status::Error:
            return ErrorExitCode;
    }
    // Reached only by a value outside the enum, which then counts as an error and not as a pass.
    return ErrorExitCode;
}

// Starts with an idle pilot that needs no policy, so `pilot` is never null and Steer() and
// SetPilot() can use it unchecked.
ScriptDriver::ScriptDriver(World& game, ScriptHost& runner, Settings options)
    : world(game),
      host(runner),
      settings(std::move(options)),
      pilot(std::make_unique<JoystickPilot>(Pilot::Idle, nullptr)) {}

ScriptOutcome ScriptDriver::Run(const Script& script) {
    ScriptOutcome outcome;
    const double started = world.GetTime().Seconds();
    const int total = static_cast<int>(script.steps.size());
    for (int i = 0; i < total; ++i) {
        const ScriptStep& step = script.steps[static_cast<std::size_t>(i)];
        const std::string prefix = script.source + ":" + std::to_string(step.line) + ": step " + std::to_string(i + 1) +
                                   " (" + Script::KindName(step.kind) + "): ";
        if (settings.progress) {
            settings.progress("step " + std::to_string(i + 1) + "/" + std::to_string(total) + ": " + step.text);
        }
        StepResult result = RunStep(step, outcome);
        const bool quit = world.GetSystem<Application>().QuitRequested();
        // A step cut short by the game quitting comes back as Passed, and here it turns into a
        // failure if steps remain. Quitting during step 3 of 5 (i = 2) reports 5 - 2 - 1 = 2 steps
        // left. A step that failed by itself keeps its own message.
        if (result.status == ScriptOutcome::Status::Passed && quit && i + 1 < total) {
            result = {ScriptOutcome::Status::Failed,
                      "the game quit with " + std::to_string(total - i - 1) + " steps left"};
        }
        if (result.status != ScriptOutcome::Status::Passed) {
            outcome.status = result.status;
            outcome.message = prefix + result.message;
            break;
        }
        if (quit) break;
    }
    outcome.quit = world.GetSystem<Application>().QuitRequested();
    outcome.frames = frames;
    outcome.gameSeconds = world.GetTime().Seconds() - started;
    return outcome;
}

ScriptDriver::StepResult ScriptDriver::RunStep(const ScriptStep& step, ScriptOutcome& outcome) {
    switch (step.kind) {
        case ScriptStep::Kind::Wait:
            return Wait(step.seconds);
        case ScriptStep::Kind::Until:
            return Until(step);
        case ScriptStep::Kind::Tap:
            return Tap(step);
        case ScriptStep::Kind::Swipe:
            return Swipe(step);
        case ScriptStep::Kind::Key:
            return Key(step);
        case ScriptStep::Kind::Pilot:
            return SetPilot(step.pilot);
        case ScriptStep::Kind::Shot:
            return Shot(step, outcome);
        case ScriptStep::Kind::Expect: {
            // Runs no frame: the condition is judged on the state the previous step left behind.
            const std::string mismatch = Mismatch(world, step.condition);
            if (mismatch.empty()) return {};
            return {ScriptOutcome::Status::Failed, mismatch};
        }
    }
    return {};
}

ScriptDriver::StepResult ScriptDriver::Wait(double seconds) {
    Advance advance = Advance::Ran;
    // The test never holds, so RunFor() returns false even when the full time has passed. Only
    // `advance` tells a finished wait from a closed host.
    RunFor(
        seconds, [] { return false; }, advance);
    return Stopped(advance);
}

ScriptDriver::StepResult ScriptDriver::Until(const ScriptStep& step) {
    Advance advance = Advance::Ran;
    // The condition is tested before the first frame, so one that already holds passes without
    // running any.
    if (RunFor(
            step.seconds, [&] { return Mismatch(world, step.condition).empty(); }, advance))
        return {};
    // RunFor() returns false both for a timeout and for a stop. Only a timeout leaves Ran here,
    // and only that is reported as a condition not met.
    if (advance != Advance::Ran) return Stopped(advance);
    return {ScriptOutcome::Status::Failed,
            "not met after " + Seconds(step.seconds) + ": " + Mismatch(world, step.condition)};
}

ScriptDriver::StepResult ScriptDriver::Tap(const ScriptStep& step) {
    std::string problem;
    std::optional<UiElement> element;
    // Runs again before each frame and refreshes both `element` and `problem`, so a timeout
    // reports the latest obstacle and a success leaves the element found in that same test.
    auto tappable = [&] {
        element = UiElements::FindShown(world, step.target, true, problem);
        if (!element) return false;
        std::optional<std::string> blocker = UiElements::TapBlocker(world, *element->object);
        if (blocker) problem = *blocker;
        return !blocker;
    };
    Advance advance = Advance::Ran;
    // With a timeout of 0 this tests exactly once and runs no frame, because the elapsed time of 0
    // already reaches the limit.
    if (!RunFor(step.seconds, tappable, advance)) {
        if (advance != Advance::Ran) return Stopped(advance);
        return {ScriptOutcome::Status::Failed,
                step.seconds > 0.0 ? problem + " (waited " + Seconds(step.seconds) + ")" : problem};
    }
    // Taken before the finger goes down, so the release lands on the same point even if the press
    // moves or removes the element.
    const Vec2 centre = element->object->GetComponent<ui::RectTransform>()->ScreenRect().Center();
    Input& input = world.GetSystem<Input>();
    input.Inject(InputEvent::FingerDown(TapPointer, centre));
    // Down and up each get their own frame; injected together, both would reach the game in the
    // same one.
    if (Advance a = Step(); a != Advance::Ran) return Stopped(a);
    input.Inject(InputEvent::FingerUp(TapPointer, centre));
    if (Advance a = Step(); a != Advance::Ran) return Stopped(a);
    return {};
}

ScriptDriver::StepResult ScriptDriver::Swipe(const ScriptStep& step) {
    std::string problem;
    // Looks for the element once and does not wait, since `seconds` is the length of the swipe
    // here and not a timeout.
    const std::optional<UiElement> element = UiElements::FindShown(world, step.target, false, problem);
    if (!element) return {ScriptOutcome::Status::Failed, problem};
    const ui::Rect rect = element->object->GetComponent<ui::RectTransform>()->ScreenRect();
    const Vec2 from = rect.Center();
    // Scales the fractions to the element's size: a byX of -0.5 on an element 200 wide moves the
    // finger 100 to the left.
    const Vec2 by(static_cast<float>(step.byX) * rect.Size().x, static_cast<float>(step.byY) * rect.Size().y);
    // The length becomes a number of frames, so the time scale does not change it: 0.5 s at 1/60 s
    // a frame gives 30 moves, or 32 frames with the down and the up. Very short swipes still get
    // two moves.
    const int moves = std::max(2, static_cast<int>(std::lround(step.seconds / Time::DefaultFrameSeconds)));
    Input& input = world.GetSystem<Input>();
    input.Inject(InputEvent::FingerDown(TapPointer, from));
    if (Advance a = Step(); a != Advance::Ran) return Stopped(a);
    for (int i = 1; i <= moves; ++i) {
        // Each position is worked out from the start point, so rounding does not add up, and the
        // last move (i equal to moves) lands on the point where the finger lifts.
        input.Inject(
            InputEvent::FingerMove(TapPointer, from + by * (static_cast<float>(i) / static_cast<float>(moves))));
        if (Advance a = Step(); a != Advance::Ran) return Stopped(a);
    }
    input.Inject(InputEvent::FingerUp(TapPointer, from + by));
    if (Advance a = Step(); a != Advance::Ran) return Stopped(a);
    return {};
}

ScriptDriver::StepResult ScriptDriver::Key(const ScriptStep& step) {
    Input& input = world.GetSystem<Input>();
    // The key stays down for one whole frame before its release is injected.
    input.Inject(InputEvent::KeyDownEvent(step.key));
    if (Advance a = Step(); a != Advance::Ran) return Stopped(a);
    input.Inject(InputEvent::KeyUpEvent(step.key));
    if (Advance a = Step(); a != Advance::Ran) return Stopped(a);
    return {};
}

ScriptDriver::StepResult ScriptDriver::SetPilot(Pilot kind) {
    // Asking for the pilot already flying changes nothing: it keeps its state, and the policy file
    // is not read again.
    if (kind == pilot->Kind()) return {};
    std::shared_ptr<const Policy> policy;
    if (kind == Pilot::Policy) {
        std::string error;
        policy = JoystickPilot::ReadPolicy(settings.policyFile, error);
        // The policy is read before anything is changed, so a failed read leaves the current pilot
        // in place.
        if (!policy) return {ScriptOutcome::Status::Error, error};
    }
    // Must come before the new pilot takes over, so that it does not inherit the old one's hold on
    // the joystick.
    if (race && race->joystick) JoystickPilot::Release(*race->joystick);
    pilot = std::make_unique<JoystickPilot>(kind, std::move(policy));
    // Makes Steer() treat the current ship as new, so a policy pilot that takes over in mid-race
    // still gets the ship's ray sensor set.
    lastShip = nullptr;
    return {};
}

ScriptDriver::StepResult ScriptDriver::Shot(const ScriptStep& step, ScriptOutcome& outcome) {
    std::filesystem::path file = step.target;
    // Absolute paths are used as written; only relative ones go under the shot folder.
    if (file.is_relative()) file = settings.shotFolder / file;
    std::error_code code;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), code);
    // Tests the error code and not the call's return value, which is also false when the folder
    // already exists.
    if (code)
        return {ScriptOutcome::Status::Error, "cannot make the folder of " + file.string() + ": " + code.message()};
    // The page and scene as they are when the picture is taken.
    ScriptShot shot;
    shot.title = step.title;
    shot.file = file;
    GameManager* game = GameManager::Instance(world);
    shot.page = GameManager::PageStateName(game ? game->currentState : GameManager::PageState::None);
    shot.scene = world.Scenes().ActiveSceneIndex();
    std::string error;
    // The host's Shot() runs the frame itself and so takes the place of Frame(); going through
    // Step() keeps the steering and the frame count the same as for other frames.
    const Advance advance = Step([&] { return host.Shot(file, error); });
    // Checked before `advance`, because a picture that could not be written also returns false,
    // which Step() would report as a closed window.
    if (!error.empty()) return {ScriptOutcome::Status::Error, error};
    if (advance != Advance::Ran) return Stopped(advance);
    outcome.shots.push_back(std::move(shot));
    return {};
}

ScriptDriver::Advance ScriptDriver::Step(const std::function<bool()>& frame) {
    // Steers first so that the frame about to run already sees the new joystick position.
    Steer();
    const bool ran = frame();
    ++frames;
    // Quitting takes precedence: a host that stops in the same frame as the game quits counts as
    // Quit, not as the error Closed.
    if (world.GetSystem<Application>().QuitRequested()) return Advance::Quit;
    return ran ? Advance::Ran : Advance::Closed;
}

ScriptDriver::Advance ScriptDriver::Step() {
    return Step([this] { return host.Frame(); });
}

bool ScriptDriver::RunFor(double seconds, const std::function<bool()>& done, Advance& advance) {
    const double start = world.GetTime().Seconds();
    const double frameSeconds = Time::DefaultFrameSeconds;
    // Caps the frames so that a stopped game clock cannot hold the loop forever. At 1/60 s a
    // frame, a 10 s wait gives up after about 60,000 frames, a hundred times the usual 600.
    const long long maxFrames = static_cast<long long>(std::ceil(seconds / (frameSeconds * SlowestTimeScale))) + 1;
    advance = Advance::Ran;
    for (long long n = 0;; ++n) {
        // Tested before the time limit, so a condition first met by the last allowed frame still
        // counts.
        if (done()) return true;
        // Half a frame of slack, so that 0.5 s at 1/60 s a frame is 30 frames, not 31.
        if (world.GetTime().Seconds() - start >= seconds - frameSeconds * 0.5 || n >= maxFrames) return false;
        advance = Step();
        if (advance != Advance::Ran) return false;
    }
}

ScriptDriver::StepResult ScriptDriver::Stopped(Advance advance) const {
    if (advance == Advance::Closed) return {ScriptOutcome::Status::Error, "the window was closed"};
    // Ran: the step went to its end. Quit: the game quitting ends the run there; Run() tells
    // whether steps were left.
    return {};
}

void ScriptDriver::Steer() {
    if (!race) {
        // Looked for once after each scene load, then every RaceSearchFrames while there is none.
        if (searchCooldown > 0) {
            --searchCooldown;
            return;
        }
        race = world.FindObjectOfType<RaceManager>();
        if (!race) {
            // A failed search makes the next 30 calls only count down, and the 31st searches
            // again. The cooldown is back at 0 whenever a race is found, so losing that race leads
            // to a new search at once.
            searchCooldown = RaceSearchFrames;
            return;
        }
    }
    GameManager* game = GameManager::Instance(world);
    SpacePlayer* ship = race->spacePlayer.Get();
    // The pilot touches the joystick only while a race is under way with a ship and a joystick
    // present; in other frames it is left alone.
    if (!game || game->gameOver || race->finished || !ship || !race->joystick) return;
    // The sensor is looked up once per ship and not on each frame. `lastShip` is updated for every
    // kind of pilot, which is why SetPilot() has to clear it.
    if (pilot->Kind() == Pilot::Policy && lastShip.Get() != ship)
        ship->rayPerception = ship->GetComponent<RayPerceptionSensor>();
    lastShip = ship;
    pilot->Steer(*ship, *race->joystick);
}

std::string ScriptDriver::Mismatch(World& world, const ScriptCondition& condition) {
    std::vector<std::string> mismatches;
    if (condition.page) {
        GameManager* game = GameManager::Instance(world);
        // A world without a GameManager counts as page None, so a condition can still be judged
        // there.
        const GameManager::PageState page = game ? game->currentState : GameManager::PageState::None;
        if (page != *condition.page) {
            mismatches.push_back(std::string("page is ") + GameManager::PageStateName(page) + ", expected " +
                                 GameManager::PageStateName(*condition.page));
        }
    }
    if (condition.scene && world.Scenes().ActiveSceneIndex() != *condition.scene) {
        mismatches.push_back("scene is " + std::to_string(world.Scenes().ActiveSceneIndex()) + ", expected " +
                             std::to_string(*condition.scene));
    }
    if (!condition.profile.empty()) {
        // The live profile exists only while the scene has a Player; without one, the whole
        // profile part becomes a single mismatch.
        if (const Player* player = world.FindObjectOfType<Player>()) {
            CompareMembers(*player, condition.profile, "profile", mismatches);
        } else {
            mismatches.push_back("scene " + std::to_string(world.Scenes().ActiveSceneIndex()) + " has no profile");
        }
    }
    if (!condition.saved.empty()) {
        std::string problem;
        if (std::optional<PlayerData> saved = SavedProfile(world, problem)) {
            CompareMembers(*saved, condition.saved, "saved", mismatches);
        } else {
            mismatches.push_back(problem);
        }
    }
    for (const auto& [name, expected] : condition.text) {
        std::string problem;
        std::optional<UiElement> element = UiElements::FindShown(world, name, false, problem);
        const ui::Text* text = element ? ShownText(*element->object) : nullptr;
        if (!element) {
            mismatches.push_back(problem);
        } else if (!text) {
            // The text must match exactly, and an element without any Text is a mismatch even when
            // the expected text is empty.
            mismatches.push_back(element->path + " shows no text");
        } else if (text->GetText() != expected) {
            mismatches.push_back(element->path + " shows \"" + text->GetText() + "\", expected \"" + expected + "\"");
        }
    }
    for (const std::string& name : condition.visible) {
        const std::vector<UiElement> named = UiElements::Named(world, name, false);
        bool shown = false;
        // One active element is enough when several share the name, for example the same label on
        // two pages.
        for (const UiElement& element : named) shown = shown || element.object->ActiveInHierarchy();
        if (named.empty()) {
            mismatches.push_back("no element named or labelled \"" + name + "\"");
        } else if (!shown) {
            mismatches.push_back(named.front().path + " is hidden, expected shown");
        }
    }
    for (const std::string& name : condition.hidden) {
        // Here no element of that name may be active, and a name that matches nothing passes,
        // unlike under `visible`. The break keeps it to one message per name.
        for (const UiElement& element : UiElements::Named(world, name, false)) {
            if (element.object->ActiveInHierarchy()) {
                mismatches.push_back(element.path + " is shown, expected hidden");
                break;
            }
        }
    }
    std::string joined;
    // The separator goes before each entry but the first, so the result stays empty when nothing
    // differs, which callers take to mean that the condition holds.
    for (const std::string& mismatch : mismatches) joined += (joined.empty() ? "" : "; ") + mismatch;
    return joined;
}

}  // namespace starlane
