/*
 * Turns SDL events into the engine's own input events without keeping any state. TranslateSdlEvent
 * picks the case by event type, converts positions to bottom-left pixels and maps keys and
 * controller buttons to KeyCode values. An event with no use here gives nullopt. The caller passes
 * the current screen size and scale, since touch positions arrive as fractions and mouse positions
 * as window points.
 */
#include "engine/device/SdlInputEvents.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <SDL2/SDL.h>

namespace starlane {

namespace {

// Scales to pixels before flipping y, because the screen height is already in pixels. With a
// height of 960 and a scale of 2, the point (10, 100) becomes (20, 760).
Vec2 FromWindowPoints(int x, int y, Vec2 screenPixels, float pixelsPerPoint) {
    return Vec2(static_cast<float>(x) * pixelsPerPoint, screenPixels.y - static_cast<float>(y) * pixelsPerPoint);
}

// SDL gives touches as fractions of the window with y down, so no point scale is needed: on a 540
// by 960 screen, (0.5, 0.25) becomes (270, 720).
Vec2 FromTouchFraction(float x, float y, Vec2 screenPixels) {
    return Vec2(x * screenPixels.x, (1.0f - y) * screenPixels.y);
}

std::int64_t FingerKey(SDL_TouchID device, SDL_FingerID finger) {
    // Two devices may report the same finger id; fold the device in.
    return static_cast<std::int64_t>(device) * 1000003 + static_cast<std::int64_t>(finger);
}

// A controller's button as the key the game reads for it (KeyCode::None: unused).
KeyCode ControllerKey(std::uint8_t button) {
    switch (button) {
        // The D-pad shares the arrow keys' codes, so it drives the same axes as the keyboard, and
        // readers cannot tell the two apart.
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::RightArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::DownArrow;
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::Space;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::Escape;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::Pause;
        default:
            return KeyCode::None;
    }
}

}  // namespace

KeyCode TranslateSdlKey(int sdlKeycode) {
    // SDL's letter codes are consecutive, as are A to Z in KeyCode, so the offset carries over:
    // SDLK_c is 2 past SDLK_a and gives C. Reordering the letters in KeyCode would break this.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKeycode - SDLK_a));
    }
    // The same offset rule needs Alpha0 to Alpha9 to stay consecutive. Keypad digits have other
    // SDL codes and end up as None.
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sdlKeycode - SDLK_0));
    }
    switch (sdlKeycode) {
        case SDLK_ESCAPE:
        // Android's back button, read as Escape.
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_F11:
            return KeyCode::F11;
        case SDLK_PAUSE:
            return KeyCode::Pause;
        default:
            return KeyCode::None;
    }
}

std::optional<InputEvent> TranslateSdlEvent(const SDL_Event& event, Vec2 screenPixels, float pixelsPerPoint) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const std::int64_t key = FingerKey(event.tfinger.touchId, event.tfinger.fingerId);
            const Vec2 at = FromTouchFraction(event.tfinger.x, event.tfinger.y, screenPixels);
            if (event.type == SDL_FINGERDOWN) return InputEvent::FingerDown(key, at);
            if (event.type == SDL_FINGERUP) return InputEvent::FingerUp(key, at);
            return InputEvent::FingerMove(key, at);
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report a touch as a mouse event marked SDL_TOUCH_MOUSEID. Letting it
            // through would count one finger twice, once as a touch and once as the mouse.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
            return event.type == SDL_MOUSEBUTTONDOWN
                       ? InputEvent::MouseDown(
                             FromWindowPoints(event.button.x, event.button.y, screenPixels, pixelsPerPoint))
                       : InputEvent::MouseUp(
                             FromWindowPoints(event.button.x, event.button.y, screenPixels, pixelsPerPoint));
        case SDL_MOUSEMOTION:
            // Motion is passed on even with no button held, so the mouse position can be followed
            // between clicks.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return InputEvent::MouseMove(
                FromWindowPoints(event.motion.x, event.motion.y, screenPixels, pixelsPerPoint));
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes SDL send repeated key-down events; dropping them leaves one down
            // event for each press.
            if (event.key.repeat != 0) return std::nullopt;
            const KeyCode key = TranslateSdlKey(event.key.keysym.sym);
            if (key == KeyCode::None) return std::nullopt;
            return event.type == SDL_KEYDOWN ? InputEvent::KeyDownEvent(key) : InputEvent::KeyUpEvent(key);
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const KeyCode key = ControllerKey(event.cbutton.button);
            if (key == KeyCode::None) return std::nullopt;
            return event.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::KeyDownEvent(key) : InputEvent::KeyUpEvent(key);
        }
        case SDL_CONTROLLERAXISMOTION: {
            // SDL's axes run from -32768 to 32767 with y down; the game's run from -1 to 1 with y up.
            const float value = std::max(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f);
            // Only the left stick is used; the right stick and the triggers fall through to
            // nullopt. Each event carries one axis, so the other keeps its last value with the
            // consumer.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                return InputEvent::StickEvent(InputAxis::Horizontal, value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                return InputEvent::StickEvent(InputAxis::Vertical, -value);
            return std::nullopt;
        }
        case SDL_TEXTINPUT:
            // The text is copied into a std::string, so it stays valid after SDL reuses the event.
            return InputEvent::TextEvent(event.text.text);
        case SDL_QUIT:
            return InputEvent::QuitEvent();
        // Entering the background counts as losing focus, just like the window event below. One
        // app switch may raise both, so consumers should accept the same focus state twice in a
        // row.
        case SDL_APP_WILLENTERBACKGROUND:
            return InputEvent::FocusEvent(false);
        case SDL_APP_DIDENTERFOREGROUND:
            return InputEvent::FocusEvent(true);
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return InputEvent::FocusEvent(true);
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    return InputEvent::FocusEvent(false);
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The new size comes in window points, so it is scaled and rounded to whole
                    // pixels: 333 points at a scale of 1.5 make 499.5, which rounds to 500.
                    return InputEvent::ResizeEvent(
                        static_cast<int>(std::lround(static_cast<float>(event.window.data1) * pixelsPerPoint)),
                        static_cast<int>(std::lround(static_cast<float>(event.window.data2) * pixelsPerPoint)));
                default:
                    return std::nullopt;
            }
        default:
            return std::nullopt;
    }
}

}  // namespace starlane
