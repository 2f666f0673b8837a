/*
 * Runs the game in three ways: frame by frame in a window, for a fixed number of frames without
 * one, or driven by a script through a host that supplies the frames and shots. It can also list
 * the tappable elements of some scenes. The command's callback picks the way from the parsed
 * settings. Each way first makes a World and registers the scenes, and a window is attached to
 * that world only afterwards, so the world must outlive the window drawing it.
 */
#include "app/PlayCommand.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/FocusPause.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FramePacer.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiDrawSystem.h"
#include "engine/ui/UiRenderer.h"
#include "game/content/GameScenes.h"
#include "game/core/SceneIndex.h"
#include "game/sim/HeadlessHost.h"
#include "game/sim/UiElements.h"

namespace starlane {

namespace {
// Defaults of the command line. The policy file is passed on only for a script run, and `frames`
// counts only for a headless run without a script.
struct PlaySettings {
    bool headless = false;
    int frames = 600;
    int width = 540;
    int height = 960;
    std::string script;
    std::string policyFile = std::string(STARLANE_ASSETS_DIR) + "/policy/opponent.policy";
    bool listUi = false;
};

// How often a paused game looks whether its window is back (milliseconds).
constexpr int PausedPollMilliseconds = 50;

// The game opens on the first scene, the loading bar, as the app does.
constexpr int OpeningScene = SceneIndex::FirstScene;

// A window with the renderers drawing the world into it; what `play` shows and what a script
// drives when it runs in a window.
class GameWindow {
public:
    // Null when no window or renderer can be made (the reason is on the log).
    static std::unique_ptr<GameWindow> Open(World& world, int width, int height) {
        // The constructor is private, which rules out std::make_unique. From here on an early
        // return destroys whatever has been made so far.
        auto opened = std::unique_ptr<GameWindow>(new GameWindow(world));
        WindowSettings windowSettings;
        windowSettings.width = width;
        windowSettings.height = height;
        opened->window = Window::Create(windowSettings, world.GetLog());
        if (!opened->window) return nullptr;
        opened->renderer = Renderer::Create(world.GetLog());
        opened->uiRenderer = ui::UiRenderer::Create(world.GetLog());
        // Both renderers are needed. Returning before either output is set means the destructor
        // has nothing to detach when one is missing.
        if (!opened->renderer || !opened->uiRenderer) return nullptr;
        // The lambda keeps the plain Window pointer, which stays valid when the owning GameWindow
        // pointer is returned. It asks for the target at each call, so a resized window is
        // followed without setting the output again.
        Window* target = opened->window.get();
        auto output = [target] { return target->Target(); };
        world.GetSystem<RenderSystem>().SetOutput(*opened->renderer, output);
        world.GetSystem<ui::UiDrawSystem>().SetOutput(*opened->uiRenderer, output);
        world.GetSystem<AudioSystem>().OpenDevice();
        world.GetSystem<Input>().OpenGameControllers();
        return opened;
    }

    ~GameWindow() {
        // Having both renderers means Open got as far as setting the outputs. They are cleared
        // here, while the renderers still exist, because the world lives on and would otherwise
        // keep references to destroyed objects. The members then go in reverse order, the window
        // last.
        if (renderer && uiRenderer) {
            world.GetSystem<ui::UiDrawSystem>().ClearOutput();
            world.GetSystem<RenderSystem>().ClearOutput();
        }
    }

    // Takes the window's events (input goes to the world) and follows its size; false once the
    // window was closed or the game asked to quit.
    bool Pump() {
        RenderSystem& rendering = world.GetSystem<RenderSystem>();
        Input& input = world.GetSystem<Input>();
        window->PumpEvents([&](const SDL_Event& event) {
            input.HandleSdlEvent(event);
            // The overlay sees key presses in addition to the game's input, not instead of it.
            if (event.type == SDL_KEYDOWN) rendering.Overlay().HandleKey(event.key.keysym.sym);
        });
        Screen& screen = world.GetSystem<Screen>();
        // Set after the events and before the caller's next frame, so that frame is laid out for
        // the size the window has now.
        screen.SetSize(window->Target().width, window->Target().height);
        screen.SetPixelsPerPoint(window->PixelScale());
        return !window->CloseRequested();
    }

    Window& GetWindow() { return *window; }

private:
    explicit GameWindow(World& game) : world(game) {}

    World& world;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<ui::UiRenderer> uiRenderer;
};

// A script's frames in a window: fixed frames of 1/60 s, each shown; a shot reads the frame back
// before it is shown.
class WindowHost final : public ScriptHost {
public:
    // Holds references only; the world and the window must outlive the host. RunScript declares
    // them before it for that reason.
    WindowHost(World& game, GameWindow& shown) : world(game), window(shown) {}

    // Does not look at the focus or measure time, so a script goes on in a window behind others
    // and gets the same frame length on a fast or slow machine.
    bool Frame() override {
        if (!window.Pump()) return false;
        world.Frame(Time::DefaultFrameSeconds);
        window.GetWindow().Present();
        return true;
    }

    bool Shot(const std::filesystem::path& file, std::string& error) override {
        // A closed window returns false and leaves `error` untouched; only a failed write fills
        // it.
        if (!window.Pump()) return false;
        // A shot costs one frame of game time, like a call to Frame().
        world.Frame(Time::DefaultFrameSeconds);
        // Read before Present, since the contents of a back buffer are not to be relied on after
        // the swap. The frame is shown even when writing fails.
        const bool written = WritePng(ReadPixels(window.GetWindow().Target()), file, world.GetLog());
        window.GetWindow().Present();
        if (!written) error = "cannot write the shot " + file.string() + " (see the log)";
        return written;
    }

private:
    World& world;
    GameWindow& window;
};

// Runs the frames as fast as the machine allows and prints both times: 600 frames of 1/60 s are 10
// s of game time, whatever the wall time. Zero frames are allowed.
void RunHeadless(World& world, int frames) {
    auto begin = std::chrono::steady_clock::now();
    world.RunFrames(frames);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("ran %d frames headless (%.2f s of game time) in %.3f s\n", frames, world.GetTime().Seconds(), wall);
}

// Frames here last as long as the real time since the previous one, unlike the fixed frames of a
// script.
void RunWindow(World& world, const PlaySettings& settings) {
    std::unique_ptr<GameWindow> window = GameWindow::Open(world, settings.width, settings.height);
    if (!window) throw CLI::RuntimeError("no window could be opened (see the log); try --headless", 1);
    Application& application = world.GetSystem<Application>();
    using Clock = std::chrono::steady_clock;
    // Times are counted from here on a steady clock, so a change of the system time cannot produce
    // a negative or huge frame.
    const Clock::time_point origin = Clock::now();
    const auto seconds = [origin] { return std::chrono::duration<double>(Clock::now() - origin).count(); };
    // The display's refresh does not pace every machine (a virtual display, a driver without
    // vsync): the pacer holds the loop at 60 frames a second whatever the swap does.
    FramePacer pacer;
    FocusPause pause(world);
    double last = seconds();
    // Events are taken during a pause as well, so the window's return is noticed and a paused game
    // can still be closed.
    while (window->Pump() && !application.QuitRequested()) {
        Window& shown = window->GetWindow();
        const bool away = shown.IsHidden() || !shown.HasFocus();
        if (away) {
            // The frame time is not used, since no frame runs on this path.
            pause.Turn(true, 0.0);
            // Nothing runs or draws; look for the window's return a few times a second.
            std::this_thread::sleep_for(std::chrono::milliseconds(PausedPollMilliseconds));
            // Moved on after every sleep, so time away never reaches the game. After 30 s in the
            // background, the first frame measures only the moment since the last sleep, not 30 s.
            // The pacer starts over from the same point.
            last = seconds();
            pacer.Reset(last);
            continue;
        }
        const double now = seconds();
        // Also resumes the game when the turn before was a pause. A frame always runs on this
        // path, so the result need not be checked before presenting.
        pause.Turn(false, now - last);
        last = now;
        shown.Present();
        // The wait is worked out after Present, so the time spent on drawing and on the swap is
        // already counted. A wait of zero or less returns at once.
        std::this_thread::sleep_for(std::chrono::duration<double>(pacer.WaitSeconds(seconds())));
    }
}

// Ends the command with `message` and `code`; the command line's error path prints it.
[[noreturn]] void Fail(const std::string& message, int code) { throw CLI::RuntimeError(message, code); }

// Gives failures before the first step the same shape as a script's own result, so the caller
// handles both in one place.
ScriptOutcome Error(std::string message) {
    ScriptOutcome outcome;
    outcome.status = ScriptOutcome::Status::Error;
    outcome.message = std::move(message);
    return outcome;
}

void PrintPages(const std::vector<UiPage>& pages, std::string& out) {
    for (const UiPage& page : pages) {
        const bool elsewhere = page.name == UiElements::Elsewhere;
        if (elsewhere) {
            out += "  elsewhere (shown by the game when needed):\n";
        } else if (page.name == UiElements::EveryPage) {
            out += "  on every page:\n";
        } else {
            out += "  " + page.name + ":\n";
        }
        for (const UiElement& element : page.elements) {
            // Elements outside the pages are listed by path, because their heading does not say
            // where they are; under a page heading the name is enough.
            const std::string& name = elsewhere ? element.path : element.object->Name();
            char line[512];
            // Names are padded to 34 columns so the labels line up; a longer name pushes its label
            // to the right. The quoted label is a temporary string that lives until the snprintf
            // call is done.
            std::snprintf(line, sizeof line, "    %-34s %s\n", name.c_str(),
                          element.label.empty() ? "" : ("\"" + element.label + "\"").c_str());
            out += line;
        }
    }
}
}  // namespace

void OpenGame(World& world) {
    GameScenes::Register(world);
    // Scenes must be registered before this test. If the opening scene is not there, the world is
    // left without a loaded scene and no error is raised.
    if (world.Scenes().HasScene(OpeningScene)) world.LoadScene(OpeningScene);
}

ScriptOutcome RunScript(const ScriptRun& run, const AppOptions& options) {
    std::string error;
    // Read before a world is built, so an unreadable script ends the run without starting the
    // game.
    std::optional<Script> script = Script::Load(run.script, error);
    if (!script) return Error(error);
    WorldSettings worldSettings = options.MakeWorldSettings();
    worldSettings.stderrLevel = LogLevel::Warning;
    World world(worldSettings);
    OpenGame(world);
    if (run.headless) {
        // The headless host and the window host offer the driver the same two operations, a frame
        // and a shot, so one script runs in either.
        HeadlessHost host(world, run.width, run.height);
        return ScriptDriver(world, host, run.driver).Run(*script);
    }
    // Declared after the world, and so destroyed before it: the window's destructor still calls
    // into the world's systems.
    std::unique_ptr<GameWindow> window = GameWindow::Open(world, run.width, run.height);
    if (!window) return Error("play: no window could be opened (see the log); try --headless");
    WindowHost host(world, *window);
    return ScriptDriver(world, host, run.driver).Run(*script);
}

std::string ListUi() {
    std::string out;
    // The first scene, the bonus level and level 1; later levels are built as level 1 is.
    for (int index : {SceneIndex::FirstScene, SceneIndex::BonusLevel, SceneIndex::OfLevel(1)}) {
        // Each scene gets a fresh world, so nothing left by one scene can show up in the list of
        // the next.
        WorldSettings settings;
        settings.logToStderr = false;
        World world(settings);
        GameScenes::Register(world);
        // A scene that is not available is left out of the list without a message.
        if (!world.Scenes().HasScene(index)) continue;
        world.LoadScene(index);
        // One frame lets the loaded scene update once before its elements are collected.
        world.Frame();
        out += "scene " + std::to_string(index) + " (" + world.Scenes().SceneName(index) + "):\n";
        std::vector<UiPage> pages = UiElements::ByPage(world);
        // A scene without pages falls back to the elements active right now, gathered under the
        // single heading "shown". If there are none either, the list says so and PrintPages gets
        // an empty vector, which prints nothing.
        if (pages.empty()) {
            UiPage shown{"shown", {}};
            for (UiElement& element : UiElements::Tappable(world))
                if (element.object->ActiveInHierarchy()) shown.elements.push_back(std::move(element));
            if (shown.elements.empty()) out += "  nothing to tap\n";
            if (!shown.elements.empty()) pages.push_back(std::move(shown));
        }
        PrintPages(pages, out);
    }
    return out;
}

void AddPlayCommand(CLI::App& app, const AppOptions& options) {
    // Shared with the callback for the same reason as in any subcommand here: the options are
    // filled in after this function returns.
    auto settings = std::make_shared<PlaySettings>();
    CLI::App* play = app.add_subcommand(
        "play",
        "Runs the game in a window (Escape is the back key, F3 shows frame times, F11 full screen; a game "
        "controller: left stick or d-pad steer, A taps, B is back, Start pauses); with --headless, runs --frames "
        "frames of 1/60 s without a window; with --script, drives the game by a script of steps");
    play->add_flag("--headless", settings->headless, "No window: run --frames frames and report the time");
    CLI::Option* frames =
        play->add_option("--frames", settings->frames, "Frames to run headless")->check(CLI::NonNegativeNumber);
    play->add_option("--width", settings->width, "Window width in points (headless: pixels)")
        ->check(CLI::PositiveNumber);
    play->add_option("--height", settings->height, "Window height in points (headless: pixels)")
        ->check(CLI::PositiveNumber);
    CLI::Option* script =
        play->add_option("--script", settings->script,
                         "JSON list of steps to run from the start of the game (wait, until, tap, "
                         "key, pilot, shot, expect; see docs/script.md); exit code 3 when a step fails");
    // A script runs until its steps are done, so a frame count beside it is refused by the parser
    // instead of being ignored.
    script->excludes(frames);
    play->add_option("--policy", settings->policyFile, "Model file of the script's policy pilot");
    play->add_flag("--list-ui", settings->listUi, "Print the tappable elements of each page and exit")
        ->excludes(script)
        ->excludes(frames);
    play->callback([settings, &options] {
        // Handled before the display is looked for, because the listing opens no window and also
        // works on a machine without a screen.
        if (settings->listUi) {
            std::printf("%s", ListUi().c_str());
            return;
        }
        // Without a screen SDL would fall back quietly to its offscreen driver, and the game would
        // run unseen and never end.
        if (!settings->headless && !Window::DisplayFound()) {
            Fail(
                "no display found (DISPLAY and WAYLAND_DISPLAY are not set or cannot be reached); without one, run "
                "`play --headless`, `race --headless` or `screenshot` (SDL_VIDEODRIVER=offscreen opens the window "
                "offscreen)",
                1);
        }
        // Tested before the plain headless run: together with --script, --headless only chooses
        // the host that the script drives.
        if (!settings->script.empty()) {
            ScriptRun run;
            run.script = settings->script;
            run.headless = settings->headless;
            run.width = settings->width;
            run.height = settings->height;
            run.driver.policyFile = settings->policyFile;
            run.driver.progress = [](const std::string& line) {
                std::printf("%s\n", line.c_str());
                // Flushed after each line, so progress appears as the steps run even when stdout
                // is a pipe or a file and is buffered.
                std::fflush(stdout);
            };
            ScriptOutcome outcome = RunScript(run, options);
            // Whatever is not Passed ends the command with the outcome's own exit code, so callers
            // can tell the kinds of failure apart.
            if (outcome.status != ScriptOutcome::Status::Passed) Fail(outcome.message, outcome.ExitCode());
            std::printf("script passed: %d frames, %.1f game seconds%s\n", outcome.frames, outcome.gameSeconds,
                        outcome.quit ? "; the game quit" : "");
            return;
        }
        // Unlike a script run, this keeps the log level from the options. The world lives in the
        // callback and so outlasts the window that RunWindow opens and closes.
        World world(options.MakeWorldSettings());
        OpenGame(world);
        if (settings->headless) {
            RunHeadless(world, settings->frames);
        } else {
            RunWindow(world, *settings);
        }
    });
}

}  // namespace starlane
