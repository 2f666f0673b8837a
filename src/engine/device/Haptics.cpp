/*
 * Records each pulse that plays and hands it to a replaceable output. The switchable pulses go
 * through Pulse, which drops them while haptics are off, whereas Vibrate goes straight to Play.
 * For controller rumble the output is a lambda holding the raw SDL controller, so CloseController
 * clears the output before it closes that controller.
 */
#include "engine/device/Haptics.h"

#include <SDL2/SDL.h>

#include "engine/scene/World.h"

namespace starlane {

namespace {
// Arguments for SDL's rumble call: the strengths of the low and high frequency motors, 0 to
// 0xFFFF, and the duration.
struct Rumble {
    std::uint16_t low;
    std::uint16_t high;
    std::uint32_t milliseconds;
};

Rumble RumbleFor(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection:
            return {0, 0x3000, 15};
        case HapticKind::Light:
            return {0x2000, 0x4000, 25};
        case HapticKind::Medium:
            return {0x6000, 0x6000, 40};
        case HapticKind::Success:
            return {0x4000, 0x8000, 90};
        case HapticKind::Vibrate:
            return {0xC000, 0xC000, 400};
    }
    return {0, 0, 0};
}
}  // namespace

Haptics::~Haptics() { CloseController(); }

void Haptics::Pulse(HapticKind kind) {
    if (enabled) Play(kind);
}

void Haptics::Vibrate() { Play(HapticKind::Vibrate); }

void Haptics::Play(HapticKind kind) {
    history.push_back({kind, world.GetTime().FrameCount()});
    while (history.size() > HistoryLimit) history.pop_front();
    if (output) output(kind);
}

void Haptics::SetOutput(Output newOutput) {
    CloseController();
    output = std::move(newOutput);
}

// On failure an output set earlier through SetOutput stays in place, but an earlier rumble output
// is gone.
bool Haptics::UseControllerRumble() {
    CloseController();
    // SDL counts subsystem starts, so a success here needs one matching quit: below when no
    // controller opens, otherwise in CloseController.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        world.GetLog().Info(std::string("Haptics: no game controller support: ") + SDL_GetError());
        return false;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        controller = SDL_GameControllerOpen(i);
        if (controller) break;
    }
    if (!controller) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        world.GetLog().Info("Haptics: no game controller to rumble");
        return false;
    }
    SDL_GameController* pad = controller;
    output = [pad](HapticKind kind) {
        const Rumble rumble = RumbleFor(kind);
        SDL_GameControllerRumble(pad, rumble.low, rumble.high, rumble.milliseconds);
    };
    return true;
}

void Haptics::CloseController() {
    if (!controller) return;
    output = nullptr;
    SDL_GameControllerClose(controller);
    controller = nullptr;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace starlane
