/*
 * Opens an SDL window with a GL ES context and keeps its size, visibility, focus and close state
 * up to date from SDL events. Create() starts SDL's video system and the destructor ends it, so
 * both belong to the life of one Window. Events arrive through PumpEvents(), which gives each to
 * HandleEvent() and then to the caller's function. Sizes are cached by RefreshSize(), and Target()
 * and PixelScale() answer from that cache.
 */
#include "engine/render/Window.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace starlane {

bool Window::DisplayFound() {
    if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen != nullptr && *chosen != '\0') return true;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool screen = driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    // SDL counts subsystem starts, so this undoes just the probe's own start and lets Create()
    // choose its driver anew.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return screen;
}

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, Log& log) {
    assert(settings.width > 0 && settings.height > 0 && "Give the window a size of at least 1 x 1 points");
    // Hints must be set before the video system starts, since the driver is picked there. An
    // SDL_VIDEODRIVER environment variable takes precedence over this hint.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, settings.driver == VideoDriver::Offscreen ? "offscreen" : "");
    // Use EGL on X11 too, so both drivers take the same path to GL ES.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log.Error(std::string("render: cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    // From here the destructor cleans up on every early return, including the SDL_QuitSubSystem
    // that matches the start above. The constructor is private, so std::make_unique cannot be
    // used.
    std::unique_ptr<Window> result(new Window());
    result->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      settings.width, settings.height, flags);
    if (result->window == nullptr) {
        log.Error(std::string("render: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    result->context = SDL_GL_CreateContext(result->window);
    if (result->context == nullptr) {
        log.Error(std::string("render: cannot create an OpenGL ES 3.0 context: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(result->window, result->context);
    // The swap interval applies to the current context, hence after SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    result->RefreshSize();
    return result;
}

// Also runs for a window that Create() could not finish, so either handle may be null. The context
// goes before its window, and the video system last.
Window::~Window() {
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SetFullscreen(bool fullscreen) {
    // When SDL refuses, the window keeps its mode and the cached sizes still hold.
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    RefreshSize();
}

// The desktop flag contains the bit of SDL_WINDOW_FULLSCREEN, so this is true for either kind of
// full screen.
bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::PumpEvents(const std::function<void(const SDL_Event&)>& forward) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
        if (forward) forward(event);
    }
}

bool Window::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        closeRequested = true;
        return true;
    }
    // Key repeats are skipped, or holding F11 would flip the mode back and forth.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
        SetFullscreen(!IsFullscreen());
        return true;
    }
    // Events of other windows and all remaining event types stop here, so the cases below change
    // state for this window alone.
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window)) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            RefreshSize();
            break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            hidden = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_EXPOSED:
            hidden = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused = false;
            break;
        // Other events of this window change nothing but still count as handled.
        default:
            break;
    }
    return true;
}

void Window::Resize(int width, int height) {
    assert(width > 0 && height > 0 && "Resize the window to at least 1 x 1 points");
    SDL_SetWindowSize(window, width, height);
    RefreshSize();
}

// Must follow every size change, because points and pixels are cached together and a stale pair
// would give a wrong target size or scale.
void Window::RefreshSize() {
    SDL_GetWindowSize(window, &pointWidth, &pointHeight);
    SDL_GL_GetDrawableSize(window, &pixelWidth, &pixelHeight);
}

RenderTarget Window::Target() const { return {0, pixelWidth, pixelHeight}; }

float Window::PixelScale() const {
    // 1080 pixels across 540 points give 2.0. A width of 0, as before the first RefreshSize(),
    // gives 1 instead of a division by zero.
    return pointWidth > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pointWidth) : 1.0f;
}

void Window::Present() { SDL_GL_SwapWindow(window); }

bool Window::MakeCurrent() { return SDL_GL_MakeCurrent(window, context) == 0; }

std::string Window::DriverName() const {
    const char* name = SDL_GetCurrentVideoDriver();
    // SDL returns null when no video driver is running, and a std::string must not be built from
    // null.
    return name != nullptr ? name : "";
}

}  // namespace starlane
