/*
 * Turns input events into the touch, key, text and stick state that the game queries. Events come
 * from Inject or from SDL through HandleSdlEvent and wait in one queue. BeforeUpdate first ages
 * the touches of the last frame and clears the one-frame flags, then applies the queue in order.
 * The vectors touches and fingers are parallel: the same index means the same pointer in both, so
 * they must grow and shrink together.
 */
#include "engine/device/Input.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <string>

#include <SDL2/SDL.h>

#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/device/SdlInputEvents.h"
#include "engine/scene/World.h"

namespace starlane {

namespace {
// The mouse's finger key; SDL's folded touch keys never take this value.
constexpr std::int64_t MousePointer = std::numeric_limits<std::int64_t>::min();
}  // namespace

Input::Input(World& owner) : WorldSystem(owner) {}

Input::~Input() {
    for (SDL_GameController* controller : controllers) SDL_GameControllerClose(controller);
}

void Input::OpenGameControllers() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) return;
    // Events alone: SDL reports every controller plugged in now as a device-added event.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        world.GetLog().Warning(std::string("input: no game controllers: ") + SDL_GetError());
    }
}

// Takes effect in the next BeforeUpdate, ahead of the SDL events polled there, since those are
// appended later.
void Input::Inject(const InputEvent& event) { queued.push_back(event); }

void Input::HandleSdlEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        if (SDL_GameController* opened = SDL_GameControllerOpen(event.cdevice.which)) {
            controllers.push_back(opened);
            world.GetLog().Info(std::string("input: game controller ") + SDL_GameControllerName(opened));
        }
        return;
    }
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        for (std::size_t i = 0; i < controllers.size(); ++i) {
            // Removal events carry an instance id, while added events carry a device index, so the
            // controller has to be searched for by its joystick's id.
            SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controllers[i]);
            if (SDL_JoystickInstanceID(joystick) != event.cdevice.which) continue;
            SDL_GameControllerClose(controllers[i]);
            controllers.erase(controllers.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
        // The stick of a controller that is gone rests.
        queued.push_back(InputEvent::StickEvent(InputAxis::Horizontal, 0.0f));
        // Both axes go through the queue, so stick events already waiting are applied first and
        // cannot bring the old deflection back.
        queued.push_back(InputEvent::StickEvent(InputAxis::Vertical, 0.0f));
        return;
    }
    const Screen& screen = world.GetSystem<Screen>();
    // An event the translator has no counterpart for gives an empty optional and is dropped.
    if (std::optional<InputEvent> translated = TranslateSdlEvent(event, screen.Size(), screen.PixelsPerPoint())) {
        queued.push_back(*translated);
    }
}

void Input::SetTextInputActive(bool active) {
    // Does nothing when SDL is not polled or its video is not running, so callers need no check of
    // their own.
    if (!pollSdl || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void Input::BeforeUpdate() {
    if (pollSdl) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) HandleSdlEvent(event);
    }

    // Fingers reported as ended last frame are gone; those lifted in the frame they went down
    // end now.
    for (std::size_t i = touches.size(); i-- > 0;) {
        if (touches[i].phase == TouchPhase::Ended || touches[i].phase == TouchPhase::Cancelled) {
            // Going from the back keeps the indexes still to be visited valid after an erase.
            touches.erase(touches.begin() + static_cast<std::ptrdiff_t>(i));
            fingers.erase(fingers.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (std::size_t i = 0; i < touches.size(); ++i) {
        Touch& touch = touches[i];
        // Deltas cover one frame; PointerMove and PointerUp add this frame's movement from zero.
        touch.deltaPosition = Vec2(0.0f);
        // A finger that goes down and up within frame 1 shows Began in frame 1 and Ended in frame
        // 2, and is erased at the start of frame 3.
        if (fingers[i].cancelPending) {
            touch.phase = TouchPhase::Cancelled;
        } else if (fingers[i].endPending) {
            touch.phase = TouchPhase::Ended;
        } else {
            touch.phase = TouchPhase::Stationary;
        }
    }
    // These flags last one frame; held and suppressed are kept, since they last until the key is
    // released.
    down.fill(false);
    up.fill(false);
    anyKeyDown = false;
    typed.clear();

    // Apply may queue nothing new, but take the list first so a handler that injects goes to the
    // next frame.
    std::vector<InputEvent> events;
    events.swap(queued);
    for (const InputEvent& event : events) Apply(event);
}

void Input::Apply(const InputEvent& event) {
    const bool isMouse = event.source == PointerSource::Mouse;
    // Mouse events share one reserved key whatever pointer they carry, so the mouse is at most one
    // live finger.
    const std::int64_t pointer = isMouse ? MousePointer : event.pointer;
    switch (event.type) {
        case InputEventType::PointerDown:
            if (isMouse) mousePosition = event.position;
            PointerDown(pointer, event.position, isMouse);
            break;
        case InputEventType::PointerMove:
            if (isMouse) mousePosition = event.position;
            PointerMove(pointer, event.position);
            break;
        case InputEventType::PointerUp:
            if (isMouse) mousePosition = event.position;
            PointerUp(pointer, event.position, false);
            break;
        case InputEventType::PointerCancel:
            // The zero position is a filler: PointerUp ignores it when cancelling, so the touch
            // keeps its last place.
            PointerUp(pointer, Vec2(0.0f), true);
            break;
        case InputEventType::KeyDown: {
            // None and Count name no real key and are kept away from the per-key arrays, here and
            // in the getters.
            if (event.key == KeyCode::None || event.key == KeyCode::Count) break;
            const std::size_t k = Index(event.key);
            // Repeated downs of a held key are ignored, so holding Pause toggles the pause once.
            if (!held[k]) {
                held[k] = true;
                down[k] = true;
                anyKeyDown = true;
                if (event.key == KeyCode::Pause) {
                    Application& application = world.GetSystem<Application>();
                    application.SetPaused(!application.IsPaused());
                }
            }
            break;
        }
        case InputEventType::KeyUp: {
            if (event.key == KeyCode::None || event.key == KeyCode::Count) break;
            const std::size_t k = Index(event.key);
            // A key silenced by ResetInputAxes is released without an up flag; clearing the mark
            // lets its next press count again.
            if (suppressed[k]) {
                suppressed[k] = false;
            } else if (held[k]) {
                up[k] = true;
            }
            held[k] = false;
            break;
        }
        case InputEventType::Text:
            typed += event.text;
            break;
        case InputEventType::Focus:
            // Release everything first, so that components told of the lost focus already see no
            // key held and the touches cancelled.
            if (!event.focused) LoseFocus();
            world.GetSystem<Application>().SetFocus(event.focused);
            break;
        case InputEventType::Quit:
            world.GetSystem<Application>().Quit();
            break;
        case InputEventType::Resize:
            world.GetSystem<Screen>().SetSize(event.width, event.height);
            break;
        // An event carries one axis and leaves the other as it was; the dead zone is applied
        // later, in GetAxis.
        case InputEventType::StickMove:
            (event.axis == InputAxis::Horizontal ? stick.x : stick.y) = std::clamp(event.value, -1.0f, 1.0f);
            break;
    }
}

// Gives an index valid in both vectors, or -1. Passing over ended entries lets a pointer go down
// again while its previous touch is still being reported.
int Input::FindTouch(std::int64_t pointer) const {
    for (std::size_t i = 0; i < fingers.size(); ++i) {
        // A finger reported as ended is no longer the live one with this key.
        if (fingers[i].pointer == pointer && touches[i].phase != TouchPhase::Ended &&
            touches[i].phase != TouchPhase::Cancelled && !fingers[i].endPending && !fingers[i].cancelPending) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Touches that have ended but are still listed keep their ids: if 0 is such a touch and 2 is live,
// the next finger gets 1. The search ends because the list is finite.
int Input::LowestFreeFingerId() const {
    for (int id = 0;; ++id) {
        bool taken = false;
        for (const Touch& touch : touches) taken = taken || touch.fingerId == id;
        if (!taken) return id;
    }
}

void Input::PointerDown(std::int64_t pointer, Vec2 at, bool isMouse) {
    if (FindTouch(pointer) >= 0) {
        // A second down without an up (a lost event): the finger just moves there.
        PointerMove(pointer, at);
        return;
    }
    Touch touch;
    touch.fingerId = LowestFreeFingerId();
    touch.phase = TouchPhase::Began;
    touch.position = at;
    touch.startPosition = at;
    touch.isMouse = isMouse;
    touches.push_back(touch);
    fingers.push_back({pointer, false, false});
    if (isMouse) mouseHeld = true;
}

void Input::PointerMove(std::int64_t pointer, Vec2 at) {
    const int index = FindTouch(pointer);
    if (index < 0) return;  // a hovering mouse, or a finger whose down was lost
    Touch& touch = touches[static_cast<std::size_t>(index)];
    if (at == touch.position) return;
    // Moves within a frame add up: going from x 10 to 14 and back to 13 leaves a delta of 3.
    touch.deltaPosition += at - touch.position;
    touch.position = at;
    // A touch that began this frame stays Began even when it moves, so the game does not miss its
    // start.
    if (touch.phase == TouchPhase::Stationary) touch.phase = TouchPhase::Moved;
}

void Input::PointerUp(std::int64_t pointer, Vec2 at, bool cancel) {
    const int index = FindTouch(pointer);
    if (index < 0) return;
    const std::size_t i = static_cast<std::size_t>(index);
    Touch& touch = touches[i];
    // A lift away from the last reported place still counts as movement.
    if (!cancel && at != touch.position) {
        touch.deltaPosition += at - touch.position;
        touch.position = at;
    }
    if (touch.phase == TouchPhase::Began) {
        // Keep the Began frame; the end is reported in the next one.
        (cancel ? fingers[i].cancelPending : fingers[i].endPending) = true;
    } else {
        touch.phase = cancel ? TouchPhase::Cancelled : TouchPhase::Ended;
    }
    // Cleared at once even if the end is put off, so the mouse can read as released while its
    // touch still shows Began.
    if (pointer == MousePointer) mouseHeld = false;
}

void Input::LoseFocus() {
    for (std::size_t i = 0; i < fingers.size(); ++i) {
        // FindTouch returns this index only for a live entry, so touches that have ended or are
        // about to are not cancelled again.
        if (FindTouch(fingers[i].pointer) == static_cast<int>(i)) PointerUp(fingers[i].pointer, Vec2(0.0f), true);
    }
    // Key releases may not arrive while the focus is elsewhere, so keys would stay held if they
    // were not let go here.
    for (std::size_t k = 0; k < KeyCount; ++k) {
        if (held[k] && !suppressed[k]) up[k] = true;
        held[k] = false;
        suppressed[k] = false;
    }
    stick = Vec2(0.0f);
}

const Touch& Input::GetTouch(int index) const {
    // The assert is gone in builds with NDEBUG, so callers must keep to the range. The reference
    // points into the vector and must not be kept across BeforeUpdate.
    assert(index >= 0 && index < TouchCount() && "GetTouch: index must be in [0, TouchCount())");
    return touches[static_cast<std::size_t>(index)];
}

bool Input::GetKey(KeyCode key) const {
    if (key == KeyCode::None || key == KeyCode::Count) return false;
    // A suppressed key is still down but reads as up until it is released and pressed again.
    return held[Index(key)] && !suppressed[Index(key)];
}

bool Input::GetKeyDown(KeyCode key) const {
    if (key == KeyCode::None || key == KeyCode::Count) return false;
    return down[Index(key)];
}

bool Input::GetKeyUp(KeyCode key) const {
    if (key == KeyCode::None || key == KeyCode::Count) return false;
    return up[Index(key)];
}

float Input::GetAxisRaw(InputAxis axis) const {
    const bool positive = axis == InputAxis::Horizontal ? GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D)
                                                        : GetKey(KeyCode::UpArrow) || GetKey(KeyCode::W);
    const bool negative = axis == InputAxis::Horizontal ? GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A)
                                                        : GetKey(KeyCode::DownArrow) || GetKey(KeyCode::S);
    // Opposite keys cancel out: left and right together give 0.
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

float Input::GetAxis(InputAxis axis) const {
    const float keys = GetAxisRaw(axis);
    // Keys win over the stick, but opposite keys sum to 0 and let the stick through. A deflection
    // equal to StickDeadZone passes, and it is not rescaled.
    if (keys != 0.0f) return keys;
    const float deflection = axis == InputAxis::Horizontal ? stick.x : stick.y;
    return std::abs(deflection) < StickDeadZone ? 0.0f : deflection;
}

// Makes held keys read as up without forgetting that they are down: held stays set, so a repeated
// down is not taken for a new press. Touches and the stick are left alone.
void Input::ResetInputAxes() {
    for (std::size_t k = 0; k < KeyCount; ++k) {
        if (held[k]) suppressed[k] = true;
    }
    down.fill(false);
    up.fill(false);
    anyKeyDown = false;
}

}  // namespace starlane
