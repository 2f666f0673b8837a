// The game in a web page: the browser calls Frame() once per display refresh (a blocking loop
// would freeze the page), the canvas follows the page's size and pixel ratio, the browser's back
// button is the game's back key, and every save is copied to the browser's storage.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/audio/AudioSystem.h"
#include "engine/device/Analytics.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/device/InputEvent.h"
#include "engine/device/KeyCode.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/World.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/UiDrawSystem.h"
#include "engine/ui/UiRenderer.h"
#include "game/content/GameScenes.h"
#include "game/core/SceneIndex.h"
#include "web/PageBridge.h"

namespace starlane {
namespace {

// The page mounts the browser's storage (IndexedDB) here before main() runs.
constexpr const char* DataFolder = "/data";
// A log or analytics file past this size is started anew when the game opens, and the log also
// when it passes it while playing, so a page played for months does not fill the browser's
// storage quota.
constexpr std::uintmax_t FileCapBytes = 512 * 1024;
// Longest frame step: a tab brought back from the background does not jump the race ahead.
constexpr double MaxFrameSeconds = 0.1;

struct WebGame {
    std::unique_ptr<World> world;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<ui::UiRenderer> uiRenderer;
    double lastSeconds = 0.0;
    double pixelRatio = 0.0;
    int frames = 0;
    int backPresses = 0;
    int analyticsLines = 0;
    bool backHeld = false;
};

WebGame* game = nullptr;

// Asks the page to copy the data folder to IndexedDB (it runs one copy at a time and repeats
// once when asked during one).
void SyncDataFolder(const char* reason) {
    // clang-format off
    EM_ASM({ if (Module.syncDataFolder) Module.syncDataFolder(UTF8ToString($0)); }, reason);
    // clang-format on
}

void CapFile(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::file_size(path, error) > FileCapBytes && !error) std::filesystem::remove(path, error);
}

// The canvas's size in CSS pixels (the page stretches it over the whole window).
void FollowPageSize(WebGame& web) {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const int width = std::max(1, static_cast<int>(cssWidth));
    const int height = std::max(1, static_cast<int>(cssHeight));
    const double ratio = emscripten_get_device_pixel_ratio();
    if (width != web.window->Width() || height != web.window->Height() || ratio != web.pixelRatio) {
        web.pixelRatio = ratio;
        web.window->Resize(width, height);
    }
    Screen& screen = web.world->GetSystem<Screen>();
    screen.SetSize(web.window->Target().width, web.window->Target().height);
    screen.SetPixelsPerPoint(web.window->PixelScale());
}

void RunFrame() {
    WebGame& web = *game;
    World& world = *web.world;
    Input& input = world.GetSystem<Input>();
    RenderSystem& rendering = world.GetSystem<RenderSystem>();
    web.window->PumpEvents([&](const SDL_Event& event) {
        input.HandleSdlEvent(event);
        if (event.type == SDL_KEYDOWN) rendering.Overlay().HandleKey(event.key.keysym.sym);
    });
    // A back press is held for one frame, as a key would be.
    if (web.backHeld) {
        input.Inject(InputEvent::KeyUpEvent(KeyCode::Escape));
        web.backHeld = false;
    } else if (web.backPresses > 0) {
        --web.backPresses;
        input.Inject(InputEvent::KeyDownEvent(KeyCode::Escape));
        web.backHeld = true;
    }
    FollowPageSize(web);
    const double now = emscripten_get_now() / 1000.0;
    const double seconds = std::clamp(now - web.lastSeconds, 0.0, MaxFrameSeconds);
    web.lastSeconds = now;
    world.Frame(seconds);
    web.window->Present();
    ++web.frames;
    // Analytics lines are appended, not written through AtomicFile: copied when there are new ones.
    const int analyticsLines = world.GetSystem<Analytics>().WrittenCount();
    if (analyticsLines != web.analyticsLines) {
        web.analyticsLines = analyticsLines;
        SyncDataFolder("analytics");
    }
    if (world.GetSystem<Application>().QuitRequested()) {
        // A page cannot close its own tab: the loop stops and the page says so.
        emscripten_cancel_main_loop();
        SyncDataFolder("quit");
        // clang-format off
        EM_ASM({ if (Module.onGameQuit) Module.onGameQuit(); });
        // clang-format on
    }
}

// Tells the page the game has stopped, and why.
void ReportFailure(const char* reason) {
    // clang-format off
    EM_ASM({ if (Module.onGameFailed) Module.onGameFailed(UTF8ToString($0)); }, reason);
    // clang-format on
}

// An exception out of a frame stops the loop and says what it was, on the page and in the log,
// rather than leaving a frozen page that reports a number.
void Frame() {
    try {
        RunFrame();
    } catch (const std::exception& error) {
        emscripten_cancel_main_loop();
        game->world->GetLog().Error(std::string("the game stopped: ") + error.what());
        SyncDataFolder("quit");
        ReportFailure((std::string("the game stopped: ") + error.what()).c_str());
    }
}

}  // namespace
}  // namespace starlane

// The page calls this when the browser's back button is pressed.
extern "C" EMSCRIPTEN_KEEPALIVE void starlane_back() {
    if (starlane::game != nullptr) ++starlane::game->backPresses;
}

// The page's questions (PageBridge); the text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* starlane_state() {
    static std::string answer;
    answer = starlane::game != nullptr ? starlane::PageBridge::State(*starlane::game->world, starlane::game->frames)
                                       : std::string("{}");
    return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* starlane_find(const char* name) {
    static std::string answer;
    answer = starlane::game != nullptr
                 ? starlane::PageBridge::Find(*starlane::game->world, name, starlane::game->window->PixelScale())
                 : std::string(R"({"problem": "the game has not started"})");
    return answer.c_str();
}

int main() {
    using namespace starlane;
    CapFile(std::filesystem::path(DataFolder) / "starlane.log");
    CapFile(std::filesystem::path(DataFolder) / Analytics::FileName);
    AtomicFile::SetWrittenHook([](const std::filesystem::path&) { SyncDataFolder("write"); });

    static WebGame web;
    WorldSettings settings;
    settings.dataFolder = DataFolder;
    settings.stderrLevel = LogLevel::Warning;
    web.world = std::make_unique<World>(settings);
    World& world = *web.world;
    world.GetLog().SetFileCap(FileCapBytes);
    WindowSettings windowSettings;
    windowSettings.width = 540;
    windowSettings.height = 960;
    web.window = Window::Create(windowSettings, world.GetLog());
    if (web.window) {
        web.renderer = Renderer::Create(world.GetLog());
        web.uiRenderer = ui::UiRenderer::Create(world.GetLog());
    }
    if (!web.window || !web.renderer || !web.uiRenderer) {
        ReportFailure("no WebGL 2 context could be made");
        return 1;
    }
    Window* target = web.window.get();
    auto output = [target] { return target->Target(); };
    world.GetSystem<RenderSystem>().SetOutput(*web.renderer, output);
    world.GetSystem<ui::UiDrawSystem>().SetOutput(*web.uiRenderer, output);
    // The browser lets the sound start on the first touch; SDL resumes it then.
    world.GetSystem<AudioSystem>().OpenDevice();
    GameScenes::Register(world);
    if (world.Scenes().HasScene(SceneIndex::FirstScene)) world.LoadScene(SceneIndex::FirstScene);

    game = &web;
    web.lastSeconds = emscripten_get_now() / 1000.0;
    FollowPageSize(web);
    // 0: at the display's own rate; the loop never returns here.
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
