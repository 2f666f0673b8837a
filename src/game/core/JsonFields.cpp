/*
 * Checks JSON values before handing them over as plain types. A loader gets the text with
 * ReadFile, parses it with ParseObject, then walks down with Field and List and converts the
 * leaves with the typed readers. Refusals are thrown as Error, and the caller passes in the place
 * text that the value readers put in front.
 */
#include "game/core/JsonFields.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace starlane::JsonFields {

json ParseObject(const std::string& text) {
    try {
        json document = json::parse(text);
        // Error does not derive from json::exception, so this throw passes the handlers below
        // unchanged.
        if (!document.is_object()) throw Error{"the top level is not a JSON object"};
        return document;
    } catch (const json::parse_error& problem) {
        throw Error{"not JSON (byte " + std::to_string(problem.byte) + ")"};
    } catch (const json::exception&) {
        // A number too large for a double (1e400) is an out_of_range error, not a parse error.
        throw Error{"not JSON (a number out of range)"};
    }
}

std::string ReadFile(const std::filesystem::path& file) {
    // Binary mode keeps line endings as they are, so a byte offset reported by ParseObject fits
    // the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error{"cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const json& Field(const json& object, const char* key, const std::string& where) {
    if (!object.is_object()) throw Error{where + ": expected an object"};
    if (!object.contains(key)) throw Error{where + ": missing \"" + key + "\""};
    // The result refers into the caller's object and must not outlive it.
    return object.at(key);
}

void OnlyFields(const json& object, std::initializer_list<const char*> keys, const std::string& where) {
    if (!object.is_object()) throw Error{where + ": expected an object"};
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) throw Error{where + ": unknown field \"" + key + "\""};
    }
}

float Number(const json& value, const std::string& where) {
    if (!value.is_number()) throw Error{where + ": expected a number"};
    // A value such as 1e39 fits a double but not a float; it turns infinite here and the next
    // check refuses it.
    const float number = value.get<float>();
    if (!std::isfinite(number)) throw Error{where + ": expected a finite number"};
    return number;
}

int Integer(const json& value, int min, int max, const std::string& where) {
    if (!value.is_number_integer()) throw Error{where + ": expected a whole number"};
    // The range is tested on the wide type, so 5000000000 is refused rather than cut down to some
    // int that might pass.
    const long long number = value.get<long long>();
    if (number < min || number > max)
        throw Error{where + ": expected a whole number from " + std::to_string(min) + " to " + std::to_string(max)};
    return static_cast<int>(number);
}

bool Bool(const json& value, const std::string& where) {
    if (!value.is_boolean()) throw Error{where + ": expected true or false"};
    return value.get<bool>();
}

std::string Text(const json& value, const std::string& where) {
    if (!value.is_string()) throw Error{where + ": expected text"};
    return value.get<std::string>();
}

Vec3 Vector(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 3) throw Error{where + ": expected [x, y, z]"};
    return Vec3(Number(value[0], where), Number(value[1], where), Number(value[2], where));
}

const json& List(const json& value, const std::string& where) {
    if (!value.is_array()) throw Error{where + ": expected a list"};
    return value;
}

}  // namespace starlane::JsonFields
