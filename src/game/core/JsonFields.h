// Reading the game's data files (JSON): typed fields that name where a problem is. Each reader
// throws JsonFields::Error with a place such as "packs[2].rocks[0]: expected a number"; the file's
// loader catches it once and puts the file name in front.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace starlane::JsonFields {

using nlohmann::json;

struct Error {
    std::string message;
};

/// The document of a file or text; an Error with the parser's byte offset when it is not JSON
/// or its top level is not an object.
json ParseObject(const std::string& text);
/// The whole text of a file; an Error when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);
/// The required field `key` of an object.
const json& Field(const json& object, const char* key, const std::string& where);
/// Refuses fields other than the listed ones (a misspelt field would otherwise be ignored).
void OnlyFields(const json& object, std::initializer_list<const char*> keys, const std::string& where);
float Number(const json& value, const std::string& where);
/// An integer in [min, max].
int Integer(const json& value, int min, int max, const std::string& where);
bool Bool(const json& value, const std::string& where);
std::string Text(const json& value, const std::string& where);
Vec3 Vector(const json& value, const std::string& where);
/// A list (possibly empty).
const json& List(const json& value, const std::string& where);

}  // namespace starlane::JsonFields
