#include "game/content/LevelData.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace starlane {

namespace {

using nlohmann::json;

// Thrown inside Parse only, to leave at the first problem with a located message.
struct LevelError {
    std::string message;
};

const json& Field(const json& object, const char* key, const std::string& where) {
    if (!object.is_object() || !object.contains(key)) throw LevelError{where + ": missing \"" + key + "\""};
    return object.at(key);
}

float Number(const json& value, const std::string& where) {
    if (!value.is_number()) throw LevelError{where + ": expected a number"};
    return value.get<float>();
}

Vec3 Vector(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 3) throw LevelError{where + ": expected [x, y, z]"};
    return Vec3(Number(value[0], where), Number(value[1], where), Number(value[2], where));
}

Vec3 PositiveSize(const json& value, const std::string& where) {
    Vec3 size = Vector(value, where);
    if (size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f) throw LevelError{where + ": sizes must be positive"};
    return size;
}

}  // namespace

std::optional<LevelData> LevelData::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot open level file " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string(), error);
}

std::optional<LevelData> LevelData::Parse(const std::string& text, const std::string& source, std::string& error) {
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = source + ": not a JSON object";
        return std::nullopt;
    }
    try {
        LevelData level;
        level.name = document.value("name", std::string());
        if (document.contains("trainingMode")) {
            if (!document["trainingMode"].is_boolean()) throw LevelError{"trainingMode: expected true or false"};
            level.trainingMode = document["trainingMode"].get<bool>();
        }
        const json& path = Field(document, "path", "level");
        if (path.contains("looped")) level.looped = path["looped"].is_boolean() && path["looped"].get<bool>();
        const json& waypoints = Field(path, "waypoints", "path");
        if (!waypoints.is_array() || waypoints.size() < 2)
            throw LevelError{"path.waypoints: expected at least 2 waypoints"};
        for (std::size_t i = 0; i < waypoints.size(); ++i) {
            std::string where = "path.waypoints[" + std::to_string(i) + "]";
            const json& w = waypoints[i];
            if (!w.is_array() || w.size() != 4) throw LevelError{where + ": expected [x, y, z, roll]"};
            level.waypoints.push_back(
                {Vec3(Number(w[0], where), Number(w[1], where), Number(w[2], where)), Number(w[3], where)});
        }
        const json& starts = Field(document, "startPositions", "level");
        if (!starts.is_array() || starts.empty()) throw LevelError{"startPositions: expected at least one position"};
        for (std::size_t i = 0; i < starts.size(); ++i) {
            level.startPositions.push_back(Vector(starts[i], "startPositions[" + std::to_string(i) + "]"));
        }
        if (document.contains("walls")) {
            const json& walls = document["walls"];
            if (!walls.is_array()) throw LevelError{"walls: expected a list"};
            for (std::size_t i = 0; i < walls.size(); ++i) {
                std::string where = "walls[" + std::to_string(i) + "]";
                const json& tag = Field(walls[i], "tag", where);
                if (!tag.is_string()) throw LevelError{where + ".tag: expected text"};
                level.walls.push_back({tag.get<std::string>(),
                                       Vector(Field(walls[i], "center", where), where + ".center"),
                                       PositiveSize(Field(walls[i], "size", where), where + ".size")});
            }
        }
        if (document.contains("gates")) {
            const json& gates = document["gates"];
            auto size = [&gates](const char* kind, Vec3& into) {
                if (gates.contains(kind))
                    into = PositiveSize(Field(gates[kind], "size", std::string("gates.") + kind),
                                        std::string("gates.") + kind + ".size");
            };
            size("checkpoint", level.checkpointSize);
            size("boost", level.boostSize);
            size("finish", level.finishSize);
        }
        if (document.contains("obstacles")) {
            const json& obstacles = document["obstacles"];
            if (!obstacles.is_array()) throw LevelError{"obstacles: expected a list"};
            for (std::size_t i = 0; i < obstacles.size(); ++i) {
                std::string where = "obstacles[" + std::to_string(i) + "]";
                float s = Number(Field(obstacles[i], "size", where), where + ".size");
                if (s <= 0.0f) throw LevelError{where + ".size: must be positive"};
                level.obstacles.push_back({Vector(Field(obstacles[i], "position", where), where + ".position"), s});
            }
        }
        return level;
    } catch (const LevelError& problem) {
        error = source + ": " + problem.message;
        return std::nullopt;
    }
}

}  // namespace starlane
