/*
 * Maps pilots to their names and back; ParsePilot compares with PilotName, so both directions
 * share one spelling.
 */
#include "game/sim/Pilot.h"

namespace starlane {

const char* PilotName(Pilot pilot) {
    switch (pilot) {
        case Pilot::Idle:
            return "idle";
        case Pilot::Follow:
            return "follow";
        case Pilot::Policy:
            return "policy";
    }
    return "idle";
}

std::optional<Pilot> ParsePilot(std::string_view name) {
    // A new pilot must be listed here as well, or its name won't parse.
    for (Pilot pilot : {Pilot::Idle, Pilot::Follow, Pilot::Policy}) {
        if (name == PilotName(pilot)) return pilot;
    }
    if (name == "none") return Pilot::Idle;
    return std::nullopt;
}

}  // namespace starlane
