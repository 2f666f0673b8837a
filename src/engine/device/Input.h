// Touch and key input of one world, read once a frame before the Update hooks.
//
// Events come from two places: Inject() (tests, headless scripts) and SDL (HandleSdlEvent(), or
// SDL_PollEvent when SetPollSdlEvents(true) says a window exists). They queue up and are applied
// in order at the start of the next frame, so everything a frame's hooks read is one consistent
// picture.
//
// Touches: a finger that goes down is Began for one frame, then Moved (position changed during
// the frame) or Stationary, and Ended (or Cancelled) for one frame after it is lifted; then it is
// gone and its fingerId can be reused. A finger that goes down and up between two frames is still
// reported: Began in one frame, Ended in the next. The mouse's left button counts as one more
// finger.
//
// Keys: GetKeyDown/GetKeyUp are true in the frame the key went down/up, GetKey while it is held.
// The phone's back button is Escape. Arrow keys and WASD make the Horizontal and Vertical axes
// (-1, 0 or +1), which the on-screen joystick falls back to when no finger holds it.
//
// Focus loss cancels the touches, centres the stick and releases the keys (their up events never arrive), and is
// passed on to Application (World::SendApplicationFocus). A quit event asks Application to quit;
// a resize event sets the Screen's size.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/device/InputEvent.h"
#include "engine/device/KeyCode.h"
#include "engine/device/Touch.h"
#include "engine/scene/WorldSystem.h"

union SDL_Event;
struct _SDL_GameController;

namespace starlane {

class Input final : public WorldSystem {
public:
    explicit Input(World& owner);
    ~Input() override;

    /// Before every other system: the UI routes pointers from what is read here (SystemOrder::Input).
    int Order() const override { return SystemOrder::Input; }
    /// Applies the queued events (and polls SDL when asked to).
    void BeforeUpdate() override;

    // Feeding events.
    /// Queues one event for the next frame.
    void Inject(const InputEvent& event);
    /// Translates and queues one SDL event (events that mean nothing here are dropped).
    void HandleSdlEvent(const SDL_Event& event);
    /// Starts SDL's game-controller support: the controllers plugged in now and later are opened
    /// as their device events arrive through HandleSdlEvent. Call once a window exists.
    void OpenGameControllers();
    /// Whether BeforeUpdate drains SDL's event queue; only when a window exists (default: off).
    void SetPollSdlEvents(bool poll) { pollSdl = poll; }
    /// Asks SDL for text events (on phones: shows the keyboard) while an input field is edited.
    void SetTextInputActive(bool active);

    // Touches.
    /// Fingers on the screen this frame (the mouse included while its button is held).
    int TouchCount() const { return static_cast<int>(touches.size()); }
    /// The touch at an index in [0, TouchCount()), in the order the fingers went down.
    const Touch& GetTouch(int index) const;
    /// Every touch of this frame, in the same order.
    const std::vector<Touch>& Touches() const { return touches; }

    // Mouse.
    /// Last known mouse position, pixels (origin bottom-left).
    Vec2 MousePosition() const { return mousePosition; }
    /// Whether the left mouse button is held.
    bool MouseHeld() const { return mouseHeld; }

    // Keys.
    /// Whether the key is held now.
    bool GetKey(KeyCode key) const;
    /// Whether the key went down during this frame.
    bool GetKeyDown(KeyCode key) const;
    /// Whether the key went up during this frame.
    bool GetKeyUp(KeyCode key) const;
    /// Whether any key went down this frame.
    bool AnyKeyDown() const { return anyKeyDown; }
    /// UTF-8 text typed this frame.
    const std::string& InputString() const { return typed; }
    /// -1, 0 or +1 from the arrow keys and WASD (both directions held: 0).
    float GetAxisRaw(InputAxis axis) const;
    /// GetAxisRaw() when a key gives a direction, else the controller's left stick on that axis
    /// in [-1, 1] (0 inside StickDeadZone).
    float GetAxis(InputAxis axis) const;
    /// Stick deflections below this read as 0 (a resting stick never sits exactly at 0).
    static constexpr float StickDeadZone = 0.2f;
    /// Forgets the keys held now until they are pressed again and clears this frame's key
    /// presses, so every axis reads 0; touches are left alone.
    void ResetInputAxes();

private:
    struct FingerState {
        std::int64_t pointer;  // device key (the mouse has a reserved one)
        bool endPending;       // lifted in the frame it went down: ends next frame
        bool cancelPending;
    };

    void Apply(const InputEvent& event);
    int FindTouch(std::int64_t pointer) const;
    int LowestFreeFingerId() const;
    void PointerDown(std::int64_t pointer, Vec2 at, bool isMouse);
    void PointerMove(std::int64_t pointer, Vec2 at);
    void PointerUp(std::int64_t pointer, Vec2 at, bool cancel);
    void LoseFocus();
    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

    std::vector<InputEvent> queued;
    std::vector<Touch> touches;
    std::vector<FingerState> fingers;  // parallel to touches
    bool mouseHeld = false;
    Vec2 mousePosition{0.0f};
    static constexpr std::size_t KeyCount = static_cast<std::size_t>(KeyCode::Count);
    std::array<bool, KeyCount> held{};
    std::array<bool, KeyCount> down{};
    std::array<bool, KeyCount> up{};
    std::array<bool, KeyCount> suppressed{};  // held through ResetInputAxes, ignored until released
    bool anyKeyDown = false;
    std::string typed;
    bool pollSdl = false;
    Vec2 stick{0.0f};                               // the controllers' left stick, +1 right and up
    std::vector<_SDL_GameController*> controllers;  // the ones OpenGameControllers' events opened
};

}  // namespace starlane
