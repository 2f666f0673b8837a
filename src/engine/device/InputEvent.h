// One raw input event as Input consumes it: from SDL (TranslateSdlEvent) or injected by a test
// or a headless script (Input::Inject).
//
// Positions are in screen pixels with the origin at the bottom-left corner and y running up, the
// space the UI lays out in. `pointer` tells fingers apart (SDL's touch and finger ids folded into
// one number); mouse events leave it 0 and count as one more finger while the button is held.
// A game controller's left stick arrives as StickMove events, one axis each, in [-1, 1] with
// +1 right and up.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/device/KeyCode.h"

namespace starlane {

enum class InputEventType {
    PointerDown,
    PointerMove,
    PointerUp,
    PointerCancel,
    KeyDown,
    KeyUp,
    Text,
    Focus,
    Quit,
    Resize,
    StickMove,
};

enum class InputAxis { Horizontal, Vertical };

enum class PointerSource { Touch, Mouse };

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    PointerSource source = PointerSource::Touch;
    /// Which finger (touch events only).
    std::int64_t pointer = 0;
    /// Pixels, origin bottom-left, y up (pointer events).
    Vec2 position{0.0f};
    KeyCode key = KeyCode::None;
    /// UTF-8 text typed (Text events).
    std::string text;
    /// Focus gained (true) or lost (false) (Focus events).
    bool focused = true;
    /// New screen size in pixels (Resize events).
    int width = 0;
    int height = 0;
    /// Which stick axis moved and where to, in [-1, 1], +1 right or up (StickMove events).
    InputAxis axis = InputAxis::Horizontal;
    float value = 0.0f;

    static InputEvent FingerDown(std::int64_t finger, Vec2 at) {
        return Pointer(InputEventType::PointerDown, PointerSource::Touch, finger, at);
    }
    static InputEvent FingerMove(std::int64_t finger, Vec2 at) {
        return Pointer(InputEventType::PointerMove, PointerSource::Touch, finger, at);
    }
    static InputEvent FingerUp(std::int64_t finger, Vec2 at) {
        return Pointer(InputEventType::PointerUp, PointerSource::Touch, finger, at);
    }
    static InputEvent FingerCancel(std::int64_t finger) {
        return Pointer(InputEventType::PointerCancel, PointerSource::Touch, finger, Vec2(0.0f));
    }
    static InputEvent MouseDown(Vec2 at) { return Pointer(InputEventType::PointerDown, PointerSource::Mouse, 0, at); }
    static InputEvent MouseMove(Vec2 at) { return Pointer(InputEventType::PointerMove, PointerSource::Mouse, 0, at); }
    static InputEvent MouseUp(Vec2 at) { return Pointer(InputEventType::PointerUp, PointerSource::Mouse, 0, at); }
    static InputEvent KeyDownEvent(KeyCode code) { return Key(InputEventType::KeyDown, code); }
    static InputEvent KeyUpEvent(KeyCode code) { return Key(InputEventType::KeyUp, code); }
    static InputEvent TextEvent(std::string typed) {
        InputEvent event;
        event.type = InputEventType::Text;
        event.text = std::move(typed);
        return event;
    }
    static InputEvent FocusEvent(bool gained) {
        InputEvent event;
        event.type = InputEventType::Focus;
        event.focused = gained;
        return event;
    }
    static InputEvent QuitEvent() {
        InputEvent event;
        event.type = InputEventType::Quit;
        return event;
    }
    static InputEvent ResizeEvent(int widthPixels, int heightPixels) {
        InputEvent event;
        event.type = InputEventType::Resize;
        event.width = widthPixels;
        event.height = heightPixels;
        return event;
    }
    static InputEvent StickEvent(InputAxis movedAxis, float deflection) {
        InputEvent event;
        event.type = InputEventType::StickMove;
        event.axis = movedAxis;
        event.value = deflection;
        return event;
    }

private:
    static InputEvent Pointer(InputEventType type, PointerSource source, std::int64_t finger, Vec2 at) {
        InputEvent event;
        event.type = type;
        event.source = source;
        event.pointer = finger;
        event.position = at;
        return event;
    }
    static InputEvent Key(InputEventType type, KeyCode code) {
        InputEvent event;
        event.type = type;
        event.key = code;
        return event;
    }
};

}  // namespace starlane
