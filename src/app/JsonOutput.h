// JSON written by the commands (race --json, fly --json, profile show --json ...).
//
// Texts in the output come from outside (names, level files, the save), and nlohmann's default
// dump throws on invalid UTF-8, which would end the command with an abort. Every command writes
// its JSON through Dump(), which writes U+FFFD for each invalid byte instead.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace starlane {

class JsonOutput {
public:
    /// `value` as text, indented by `indent` spaces per level (-1: on one line); never throws.
    static std::string Dump(const nlohmann::json& value, int indent = -1) { return DumpAny(value, indent); }
    static std::string Dump(const nlohmann::ordered_json& value, int indent = -1) { return DumpAny(value, indent); }

private:
    template <class Json>
    static std::string DumpAny(const Json& value, int indent) {
        return value.dump(indent, ' ', false, Json::error_handler_t::replace);
    }
};

}  // namespace starlane
