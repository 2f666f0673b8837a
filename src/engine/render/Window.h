// The game's window: SDL2 with an OpenGL ES 3.0 context, resizable and high-DPI aware.
//
// Sizes: the window has a size in screen points (what the desktop shows) and a drawable size
// in pixels (larger on high-DPI screens). Render into Target(), which always has the pixel size.
//
// Traps:
// - One Window per process: SDL's video system is process-wide. Create it on the thread that
//   will pump its events and draw.
// - Call PumpEvents() (or hand every SDL event to HandleEvent()) each frame, or resizes and the
//   close button go unseen.
// - VideoDriver::Offscreen uses SDL's offscreen driver: a real Window path that needs no
//   display. Without a display, SDL may quietly pick its offscreen driver for VideoDriver::System
//   too: ask DisplayFound() first where a visible window is the point.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <SDL2/SDL.h>

#include "engine/render/RenderTarget.h"

namespace starlane {

class Log;

enum class VideoDriver {
    System,     // whatever SDL finds (x11, wayland)
    Offscreen,  // SDL's offscreen driver: no display needed
};

struct WindowSettings {
    std::string title = "Starlane";
    /// Size in screen points; portrait phone proportions by default (landscape works too).
    int width = 540;
    int height = 960;
    bool resizable = true;
    /// Ask for a full-resolution drawable on high-DPI screens.
    bool highDpi = true;
    /// Wait for the display's refresh in Present().
    bool vsync = true;
    VideoDriver driver = VideoDriver::System;
};

class Window {
public:
    /// Opens the window and its GL context; null (with the reason on the log) when either fails.
    static std::unique_ptr<Window> Create(const WindowSettings& settings, Log& log);
    /// Whether VideoDriver::System would show a window on a screen: false when SDL finds no display
    /// and would fall back to a driver without one (offscreen, dummy). True when SDL_VIDEODRIVER
    /// names a driver, since that is the user's own choice. Call it before Create().
    static bool DisplayFound();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Takes every pending SDL event: window events are handled here, every event is then
    /// passed to `forward` (input belongs to whoever reads it).
    void PumpEvents(const std::function<void(const SDL_Event&)>& forward = {});
    /// Handles one event; true when it was about this window (resize, close, F11 toggling full
    /// screen).
    bool HandleEvent(const SDL_Event& event);
    /// The close button was pressed (or the system asked to quit).
    bool CloseRequested() const { return closeRequested; }
    /// Hidden or minimised (the loop then draws nothing); false until the system says so.
    bool IsHidden() const { return hidden; }
    /// Whether the window has the input focus; true until the system reports it lost, so a
    /// desktop without a window manager (which never reports focus) still plays.
    bool HasFocus() const { return focused; }

    /// Full screen at the desktop's resolution (true) or back to the window (false); the drawable
    /// follows. F11 toggles it.
    void SetFullscreen(bool fullscreen);
    /// Whether the window fills the screen.
    bool IsFullscreen() const;
    /// Changes the size in screen points (> 0); the drawable follows.
    void Resize(int width, int height);
    /// The back buffer to draw into, in pixels.
    RenderTarget Target() const;
    /// Size in screen points.
    int Width() const { return pointWidth; }
    int Height() const { return pointHeight; }
    /// Pixels per screen point (1 on ordinary screens, 2 on most high-DPI ones).
    float PixelScale() const;
    /// Shows the frame drawn into Target().
    void Present();
    /// Makes the GL context current on the calling thread.
    bool MakeCurrent();
    /// Name of SDL's video driver in use ("x11", "offscreen", ...).
    std::string DriverName() const;

private:
    Window() = default;
    void RefreshSize();

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int pointWidth = 0;
    int pointHeight = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    bool closeRequested = false;
    bool hidden = false;
    bool focused = true;
};

}  // namespace starlane
