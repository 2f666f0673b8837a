// The data of an animation controller: boolean parameters, clips of keyed channels (local
// position, local scale, local Euler angles, colour, fill), named states that each play one clip,
// and transitions taken when boolean parameters hold given values.
//
// JSON (assets/animations/*.json):
//   {"parameters": ["left", "right"],
//    "clips": {"idle": {"seconds": 1, "loop": true,
//                       "keys": [{"time": 0, "position": [x, y, z], "scale": [x, y, z],
//                                 "rotation": [x, y, z], "colour": [r, g, b, a], "fill": f}, ...]}},
//    "states": [{"name": "idle", "clip": "idle"}, ...],          the first state is the entry state
//    "transitions": [{"from": "idle" | "any", "to": "left", "when": {"left": true}}, ...]}
// Every channel of a key is optional; a channel is animated from the keys that set it. Key times
// are seconds from 0 to the clip's length, in increasing order.
//
// Parse() never throws: the first problem is reported with the source and its place
// (`finger.json: transitions[1].to: no state named "lft"`).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Color.h"

namespace starlane::ui {

struct AnimatorController {
    struct Key {
        float time = 0.0f;
        std::optional<Vec3> position;
        std::optional<Vec3> scale;
        std::optional<Vec3> rotation;
        std::optional<Color> colour;
        std::optional<float> fill;
    };
    struct Clip {
        /// Length in seconds (> 0).
        float seconds = 1.0f;
        bool loop = true;
        std::vector<Key> keys;
    };
    struct State {
        std::string name;
        std::string clip;
    };
    struct Transition {
        /// Index of the state it leaves, or -1 for any state.
        int from = -1;
        int to = 0;
        /// Every listed parameter must have its value.
        std::map<std::string, bool> when;
    };

    std::vector<std::string> parameters;
    std::map<std::string, Clip> clips;
    std::vector<State> states;
    std::vector<Transition> transitions;

    /// Index of the state named `name`, or -1.
    int StateIndex(const std::string& name) const;
    /// Parses controller JSON; `source` names it in errors. Never throws.
    static std::optional<AnimatorController> Parse(const std::string& text, const std::string& source,
                                                   std::string& error);
    /// Reads and parses a controller file. Never throws.
    static std::optional<AnimatorController> Load(const std::string& file, std::string& error);
};

}  // namespace starlane::ui
