// The pilot's other hand: a moment after a gadget is ready on the gadget button, a tap anywhere
// on the screen (the gadget's whole-screen tap), as a player would. The finger goes down in one
// frame and up in the next, through Input like a real finger, in a corner away from the HUD.
#pragma once

namespace starlane {

class World;
namespace ui {
class Button;
}

class GadgetTapper {
public:
    /// The tapping finger's id; no real finger gets it.
    static constexpr int FingerId = 78;
    /// How long the hand waits after a gadget is ready before it taps (game seconds).
    static constexpr double DelaySeconds = 0.4;

    /// Once a frame while the race runs; `button` is the gadget button (may be null).
    void Tap(World& world, const ui::Button* button);

private:
    double readySince = -1.0;
    bool fingerDown = false;
};

}  // namespace starlane
