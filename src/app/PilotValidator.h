// The check of a --pilot value (and of its older spellings --steer and --player).
#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "game/sim/Pilot.h"

namespace starlane {

/// Accepts idle, follow or policy (and none, the older spelling of idle).
inline CLI::Validator PilotValidator() {
    return CLI::Validator(
        [](std::string& value) {
            return ParsePilot(value) ? std::string() : "expected idle, follow or policy, got \"" + value + "\"";
        },
        "idle|follow|policy");
}

}  // namespace starlane
