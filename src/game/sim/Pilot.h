// Who flies in a headless run: nobody (no input), the follow controller (toward the next
// checkpoint) or the trained policy. `starlane race` puts the pilot on the player's joystick,
// `starlane fly` in the ships themselves; both spell it `--pilot idle|follow|policy`.
#pragma once

#include <optional>
#include <string_view>

namespace starlane {

enum class Pilot { Idle, Follow, Policy };

/// The pilot's name on the command line and in reports: "idle", "follow" or "policy".
const char* PilotName(Pilot pilot);
/// The pilot of a name, or nothing. Besides the names above it takes "none", the old spelling of
/// "idle" (`fly --steer none`).
std::optional<Pilot> ParsePilot(std::string_view name);

}  // namespace starlane
