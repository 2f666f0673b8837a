// The application's life: whether it has the input focus, the player's pause, and the request
// to quit.
//
// Focus changes are passed to every active component (World::SendApplicationFocus) once per
// change; a repeated report of the same state is not passed on again. Quit() only sets a flag:
// the main loop reads QuitRequested() after each frame and ends the program there, so the frame
// that asked still finishes.
#pragma once

#include "engine/scene/WorldSystem.h"

namespace starlane {

class Application final : public WorldSystem {
public:
    explicit Application(World& owner) : WorldSystem(owner) {}

    /// Whether the game has the input focus (true at start).
    bool IsFocused() const { return focused; }
    /// Reports a focus change; tells the components when it differs from the last report.
    void SetFocus(bool hasFocus);
    /// Whether the player paused the game (a controller's Start button, the Pause key).
    bool IsPaused() const { return paused; }
    /// Pausing stops game time (time scale 0) and the audio; resuming gives both back the time
    /// scale and audio pause they had before.
    void SetPaused(bool pause);
    /// Asks the main loop to end the program after this frame.
    void Quit() { quitRequested = true; }
    /// Whether Quit() was called.
    bool QuitRequested() const { return quitRequested; }

private:
    bool focused = true;
    bool quitRequested = false;
    bool paused = false;
    float timeScaleBeforePause = 1.0f;
    bool audioPausedBeforePause = false;
};

}  // namespace starlane
