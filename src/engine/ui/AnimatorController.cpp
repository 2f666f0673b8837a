/*
 * Turns controller JSON into checked data, from a file's bytes to transitions that hold their
 * states as indexes. Load reads the text and hands it to Parse, which walks the sections through
 * small helpers; a helper that meets a bad value throws a Refusal naming its place. Parse catches
 * that at its end, so a half-filled controller is dropped and the caller gets only the error text.
 * The order parameters, clips, states, transitions matters: states are checked against the clips
 * already read, and transitions against the states and parameters.
 */
#include "engine/ui/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace starlane::ui {

namespace {

using Json = nlohmann::json;

// Thrown inside Parse only, caught there and turned into the error text.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Marked noreturn because callers go straight on to use the value they have just checked.
[[noreturn]] void Refuse(const std::string& where, const std::string& what) { throw Refusal(where + ": " + what); }

// The result refers into `object`, so the parsed document must outlive it. An `object` of another
// JSON type is refused with the same text as an absent key.
const Json& Member(const Json& object, const char* key, const std::string& where) {
    if (!object.is_object() || !object.contains(key)) Refuse(where, std::string("missing \"") + key + "\"");
    return object.at(key);
}

// The range is tested on the double, before the cast, so narrowing to float cannot overflow.
// Exactly 1e6 or -1e6 still passes.
float Number(const Json& value, const std::string& where) {
    if (!value.is_number()) Refuse(where, "expected a number");
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > 1.0e6) Refuse(where, "a number out of range");
    return static_cast<float>(number);
}

std::string Text(const Json& value, const std::string& where) {
    if (!value.is_string()) Refuse(where, "expected a text");
    return value.get<std::string>();
}

// The count must match exactly, which lets callers index the result without a check of their own.
std::vector<float> Numbers(const Json& value, std::size_t count, const std::string& where) {
    if (!value.is_array() || value.size() != count) Refuse(where, "expected " + std::to_string(count) + " numbers");
    std::vector<float> numbers;
    for (std::size_t i = 0; i < count; ++i) numbers.push_back(Number(value[i], where + "[" + std::to_string(i) + "]"));
    return numbers;
}

Vec3 Vector(const Json& value, const std::string& where) {
    const std::vector<float> n = Numbers(value, 3, where);
    return Vec3(n[0], n[1], n[2]);
}

// Refuses a misspelt optional key, such as "colr" for "colour", which would otherwise be skipped
// in silence. It also settles that `object` is an object, so callers can look up keys afterwards.
void CheckKeys(const Json& object, std::initializer_list<const char*> known, const std::string& where) {
    if (!object.is_object()) Refuse(where, "expected an object");
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
            Refuse(where, "unknown key \"" + it.key() + "\"");
    }
}

AnimatorController::Key ParseKey(const Json& json, const std::string& where) {
    CheckKeys(json, {"time", "position", "scale", "rotation", "colour", "fill"}, where);
    AnimatorController::Key key;
    key.time = Number(Member(json, "time", where), where + ".time");
    // Each optional key is tested with contains() first, since operator[] on a const JSON object
    // must not be given an absent key. A channel left out stays empty, which is different from a
    // channel set to 0.
    if (json.contains("position")) key.position = Vector(json["position"], where + ".position");
    if (json.contains("scale")) key.scale = Vector(json["scale"], where + ".scale");
    if (json.contains("rotation")) key.rotation = Vector(json["rotation"], where + ".rotation");
    if (json.contains("colour")) {
        const std::vector<float> c = Numbers(json["colour"], 4, where + ".colour");
        key.colour = Color{c[0], c[1], c[2], c[3]};
    }
    if (json.contains("fill")) key.fill = Number(json["fill"], where + ".fill");
    return key;
}

AnimatorController::Clip ParseClip(const Json& json, const std::string& where) {
    CheckKeys(json, {"seconds", "loop", "keys"}, where);
    AnimatorController::Clip clip;
    clip.seconds = Number(Member(json, "seconds", where), where + ".seconds");
    // Tested after the cast to float, so a positive number too small for a float has become 0 and
    // is refused too.
    if (!(clip.seconds > 0.0f)) Refuse(where + ".seconds", "must be above 0");
    if (json.contains("loop")) {
        if (!json["loop"].is_boolean()) Refuse(where + ".loop", "expected true or false");
        clip.loop = json["loop"].get<bool>();
    }
    const Json& keys = Member(json, "keys", where);
    if (!keys.is_array() || keys.empty()) Refuse(where + ".keys", "expected a list of at least one key");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string at = where + ".keys[" + std::to_string(i) + "]";
        AnimatorController::Key key = ParseKey(keys[i], at);
        // Both ends are allowed: a clip of 1 second may have keys at 0 and at 1.
        if (key.time < 0.0f || key.time > clip.seconds) Refuse(at + ".time", "outside the clip");
        // Times must rise strictly, so neighbouring keys always have a gap above 0 to interpolate
        // across. Times 0, 0.5, 0.5 are refused at the third key.
        if (!clip.keys.empty() && key.time <= clip.keys.back().time) Refuse(at + ".time", "not after the key before");
        clip.keys.push_back(key);
    }
    return clip;
}

}  // namespace

// A linear search in file order. The -1 for "not found" is also the value a transition's `from`
// uses for any state, so callers must tell the two apart themselves.
int AnimatorController::StateIndex(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

std::optional<AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& source,
                                                            std::string& error) {
    try {
        // The last argument makes the library throw on bad syntax; the second catch below turns
        // that into the error text.
        const Json json = Json::parse(text, nullptr, true);
        CheckKeys(json, {"parameters", "clips", "states", "transitions"}, source);
        AnimatorController controller;
        const Json& parameters = Member(json, "parameters", source);
        if (!parameters.is_array()) Refuse(source + ": parameters", "expected a list");
        for (std::size_t i = 0; i < parameters.size(); ++i)
            controller.parameters.push_back(Text(parameters[i], source + ": parameters[" + std::to_string(i) + "]"));
        const Json& clips = Member(json, "clips", source);
        if (!clips.is_object()) Refuse(source + ": clips", "expected an object");
        for (auto it = clips.begin(); it != clips.end(); ++it)
            controller.clips[it.key()] = ParseClip(it.value(), source + ": clips." + it.key());
        const Json& states = Member(json, "states", source);
        if (!states.is_array() || states.empty()) Refuse(source + ": states", "expected a list of at least one state");
        for (std::size_t i = 0; i < states.size(); ++i) {
            const std::string at = source + ": states[" + std::to_string(i) + "]";
            CheckKeys(states[i], {"name", "clip"}, at);
            State state{Text(Member(states[i], "name", at), at + ".name"),
                        Text(Member(states[i], "clip", at), at + ".clip")};
            if (!controller.clips.count(state.clip)) Refuse(at + ".clip", "no clip named \"" + state.clip + "\"");
            // Looked up before the state is added, so it cannot match itself. Unique names are
            // what make an index from StateIndex unambiguous.
            if (controller.StateIndex(state.name) >= 0)
                Refuse(at + ".name", "a second state named \"" + state.name + "\"");
            controller.states.push_back(state);
        }
        if (json.contains("transitions")) {
            const Json& transitions = json["transitions"];
            if (!transitions.is_array()) Refuse(source + ": transitions", "expected a list");
            for (std::size_t i = 0; i < transitions.size(); ++i) {
                const std::string at = source + ": transitions[" + std::to_string(i) + "]";
                CheckKeys(transitions[i], {"from", "to", "when"}, at);
                Transition transition;
                const std::string from = Text(Member(transitions[i], "from", at), at + ".from");
                // The word "any" is taken before the states are searched, so a state of that name
                // cannot be given as a source. The next line tests the text as well as the index
                // because -1 is valid here for "any".
                transition.from = from == "any" ? -1 : controller.StateIndex(from);
                if (from != "any" && transition.from < 0) Refuse(at + ".from", "no state named \"" + from + "\"");
                const std::string to = Text(Member(transitions[i], "to", at), at + ".to");
                transition.to = controller.StateIndex(to);
                if (transition.to < 0) Refuse(at + ".to", "no state named \"" + to + "\"");
                const Json& when = Member(transitions[i], "when", at);
                // A transition without conditions would hold on every frame, so an empty object is
                // refused.
                if (!when.is_object() || when.empty()) Refuse(at + ".when", "expected parameters with their values");
                for (auto it = when.begin(); it != when.end(); ++it) {
                    if (std::find(controller.parameters.begin(), controller.parameters.end(), it.key()) ==
                        controller.parameters.end())
                        Refuse(at + ".when", "no parameter named \"" + it.key() + "\"");
                    if (!it.value().is_boolean()) Refuse(at + ".when." + it.key(), "expected true or false");
                    transition.when[it.key()] = it.value().get<bool>();
                }
                controller.transitions.push_back(transition);
            }
        }
        // Success leaves `error` as the caller passed it; only the catches below write to it.
        return controller;
    } catch (const Refusal& refusal) {
        error = refusal.what();
    } catch (const Json::exception& e) {
        error = source + ": not JSON (" + e.what() + ")";
    }
    return std::nullopt;
}

std::optional<AnimatorController> AnimatorController::Load(const std::string& file, std::string& error) {
    std::error_code code;
    // Both calls report failure through `code` instead of throwing. On failure file_size returns
    // the largest value of its type, so such a file fails the limit as well. A file of exactly 1
    // MiB passes.
    if (!std::filesystem::is_regular_file(file, code) || std::filesystem::file_size(file, code) > 1024 * 1024) {
        error = file + ": not a readable file of at most 1 MiB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open sets the fail bit without the end-of-file bit and ends here. An empty file
    // gets through and is refused by Parse as not JSON.
    if (!in && !in.eof()) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    // Parse gets the bare file name, so its messages start with "finger.json", while the two
    // errors above carry the path as given.
    return Parse(text.str(), std::filesystem::path(file).filename().string(), error);
}

}  // namespace starlane::ui
