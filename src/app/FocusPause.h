// The game loop's pause while the window is hidden or has lost the input focus: no frame runs (so
// game time stands still and nothing is drawn) and the audio is paused; both come back as they
// were when the window returns.
//
// Traps:
// - The focus change reaches the components at once (Application::SetFocus), not with the next
//   frame's input, since no frame runs during the pause.
// - An audio pause the game set itself (the menu's mute) is kept: the pause restores the state it
//   found.
#pragma once

namespace starlane {

class World;

class FocusPause {
public:
    explicit FocusPause(World& world) : world(world) {}

    /// One turn of the loop: with `away` (hidden or unfocused) pauses and runs nothing; otherwise
    /// resumes if needed and runs one frame of `frameSeconds`. True when a frame ran (present it).
    bool Turn(bool away, double frameSeconds);
    /// Whether the game is paused now.
    bool Paused() const { return paused; }

private:
    void Pause();
    void Resume();

    World& world;
    bool paused = false;
    bool audioWasPaused = false;
};

}  // namespace starlane
