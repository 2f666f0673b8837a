// Haptic feedback: the four pulses the game gives (Selection, Light, Medium, Success) behind a
// global on/off switch, and a plain device vibration that ignores the switch (the game uses it as
// the feedback for switching haptics back on).
//
// A desktop has no vibration motor: every pulse that would play is kept in History() (tests and
// tools read it) and handed to the output, which by default does nothing; UseControllerRumble()
// makes it rumble the first game controller SDL finds.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>

#include <SDL2/SDL_gamecontroller.h>

#include "engine/scene/WorldSystem.h"

namespace starlane {

enum class HapticKind { Selection, Light, Medium, Success, Vibrate };

struct HapticRecord {
    HapticKind kind;
    /// Frame counter of the world when it played.
    int frame;
};

class Haptics final : public WorldSystem {
public:
    /// Pulses kept in History(); older ones are dropped first.
    static constexpr std::size_t HistoryLimit = 256;
    using Output = std::function<void(HapticKind)>;

    explicit Haptics(World& owner) : WorldSystem(owner) {}
    ~Haptics() override;

    /// The four pulses; nothing happens while the switch is off.
    void Selection() { Pulse(HapticKind::Selection); }
    void Light() { Pulse(HapticKind::Light); }
    void Medium() { Pulse(HapticKind::Medium); }
    void Success() { Pulse(HapticKind::Success); }
    /// One plain device vibration, switch or not.
    void Vibrate();

    /// The global switch (on at start).
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool on) { enabled = on; }

    /// Every pulse that played, oldest first.
    const std::deque<HapticRecord>& History() const { return history; }
    void ClearHistory() { history.clear(); }

    /// Where pulses go besides the history (replaces the current output; empty: nowhere).
    void SetOutput(Output output);
    /// Rumbles the first game controller SDL finds; false (and an info line) when there is none.
    bool UseControllerRumble();

private:
    void Pulse(HapticKind kind);
    void Play(HapticKind kind);
    void CloseController();

    bool enabled = true;
    std::deque<HapticRecord> history;
    Output output;
    SDL_GameController* controller = nullptr;
};

}  // namespace starlane
