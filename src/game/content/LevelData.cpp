/*
 * Turns the JSON text of a level file into a LevelData and back. Load checks the file and reads it
 * into memory, Parse turns the text into a JSON document, and ReadLevel walks that document with
 * one small reader per value type. Each reader gets a Field, a value with its place in the file,
 * and leaves at the first problem by throwing through Refuse; Parse catches this and returns
 * nullopt with a message in `error`. The Fields only refer to the document, which must outlive
 * them. ToJson writes the same keys that the readers take, so a key added on one side is needed on
 * the other.
 */
#include "game/content/LevelData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Utf8.h"
#include "game/core/Tags.h"

namespace starlane {

namespace {

using nlohmann::json;

// Thrown inside Parse only, to leave at the first problem with a located message.
struct LevelError {
    std::string message;
};

// Being noreturn, this lets readers such as ReadFace end in a refusal without a return value after
// it.
[[noreturn]] void Refuse(const std::string& where, const std::string& problem) {
    throw LevelError{where + ": " + problem};
}

// A JSON value and its place in the file, as the error messages name it ("walls[2].size").
struct Field {
    // A reference into the parsed document, not a copy. The place beside it is an owned string, so
    // a Field stays valid after the Field it was derived from is gone.
    const json& value;
    std::string where;
};

// A JSON object being read. Its keys are taken by name; Finish() refuses any key that nobody
// took, so that a misspelt key is an error rather than a silent default. To read a new key, take
// it with Required() or Optional() before Finish().
class ObjectReader {
public:
    // Keeps the value's reference and a copy of the place, so a temporary Field may be passed. The
    // type check comes first because the key lookups below need an object.
    explicit ObjectReader(const Field& field) : object(field.value), where(field.where) {
        if (!object.is_object()) Refuse(Name(), "expected an object {...}");
    }
    // The key is noted as taken before it is looked up, which is what Finish() later compares
    // against.
    Field Required(const std::string& key) {
        taken.push_back(key);
        if (!object.contains(key)) Refuse(Name(), "missing \"" + key + "\"");
        return Field{object.at(key), Place(key)};
    }
    // Only an absent key gives nullopt. A key set to null is present, so its reader refuses it:
    // \"walls\": null ends in \"expected a list [...]\".
    std::optional<Field> Optional(const std::string& key) {
        taken.push_back(key);
        if (!object.contains(key)) return std::nullopt;
        return Field{object.at(key), Place(key)};
    }
    // Has to be called after the last key is taken: a key taken later would be refused here as
    // unknown, and without the call a misspelt one would go unnoticed.
    void Finish() const {
        for (const auto& [key, value] : object.items()) {
            if (std::find(taken.begin(), taken.end(), key) == taken.end()) Refuse(Place(key), "unknown key");
        }
    }

private:
    std::string Name() const { return where.empty() ? "level" : where; }
    // Builds the path step by step: the root has an empty place, so its key gives \"gates\", then
    // \"gates.boost\", then \"gates.boost.size\".
    std::string Place(const std::string& key) const { return where.empty() ? key : where + "." + key; }

    const json& object;
    std::string where;
    std::vector<std::string> taken;
};

// %g gives up to six significant digits without trailing zeros, so a message says 12.5 rather than
// 12.500000.
std::string Text(float number) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(number));
    return text;
}

// One reader per JSON type; each refuses anything else with the field's place.

bool ReadBool(const Field& field) {
    if (!field.value.is_boolean()) Refuse(field.where, "expected true or false");
    return field.value.get<bool>();
}

std::string ReadString(const Field& field, std::size_t maxBytes) {
    if (!field.value.is_string()) Refuse(field.where, "expected a string");
    const std::string& text = field.value.get_ref<const std::string&>();
    // The limit counts UTF-8 bytes, not characters: an accented letter can use up two.
    if (text.size() > maxBytes) Refuse(field.where, "longer than " + std::to_string(maxBytes) + " bytes");
    return text;
}

float ReadNumber(const Field& field) {
    if (!field.value.is_number()) Refuse(field.where, "expected a number");
    // Integers and decimals are both accepted. The range is checked on the double, before
    // narrowing, so the cast to float cannot overflow.
    const double number = field.value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > LevelData::MaxMagnitude)
        Refuse(field.where, "must be a finite number of magnitude at most 1e6");
    return static_cast<float>(number);
}

float ReadPositive(const Field& field) {
    const float number = ReadNumber(field);
    // Tested after the narrowing to float: a value such as 1e-50 is positive in the file but
    // becomes 0 as a float, and is refused.
    if (!(number > 0.0f)) Refuse(field.where, "must be positive");
    return number;
}

// The elements of a list of minCount to maxCount entries, each with its place ("walls[3]").
std::vector<Field> ReadList(const Field& field, std::size_t minCount, std::size_t maxCount) {
    // Checked first because size() also answers for an object, where it counts the members.
    if (!field.value.is_array()) Refuse(field.where, "expected a list [...]");
    const std::size_t count = field.value.size();
    if (count < minCount)
        Refuse(field.where, "expected at least " + std::to_string(minCount) + (minCount == 1 ? " entry" : " entries"));
    if (count > maxCount)
        Refuse(field.where,
               "has " + std::to_string(count) + " entries, more than the " + std::to_string(maxCount) + " allowed");
    std::vector<Field> elements;
    elements.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        elements.push_back(Field{field.value[i], field.where + "[" + std::to_string(i) + "]"});
    return elements;
}

// A fixed-length list of numbers, such as [x, y, z]; `shape` names it in the error.
template <std::size_t N>
std::array<float, N> ReadNumbers(const Field& field, const char* shape) {
    // The length must match exactly; a fourth number in an [x, y, z] is refused, not ignored. A
    // wrong element is then reported by its own place, such as \"startPositions[0][2]\".
    if (!field.value.is_array() || field.value.size() != N) Refuse(field.where, std::string("expected ") + shape);
    std::array<float, N> numbers{};
    for (std::size_t i = 0; i < N; ++i)
        numbers[i] = ReadNumber(Field{field.value[i], field.where + "[" + std::to_string(i) + "]"});
    return numbers;
}

Vec3 ReadVec3(const Field& field) {
    const std::array<float, 3> v = ReadNumbers<3>(field, "[x, y, z]");
    return Vec3(v[0], v[1], v[2]);
}

Vec3 ReadSize(const Field& field) {
    const Vec3 size = ReadVec3(field);
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) Refuse(field.where, "sizes must be positive");
    return size;
}

// Returns the tag exactly as written. \"right\" and \"rigth\" are both accepted and stay two
// different tags; neither is turned into the other.
std::string ReadWallTag(const Field& field) {
    std::string tag = ReadString(field, 16);
    for (const std::string& known : {Tags::Left, Tags::Right, Tags::Rigth, Tags::Down, Tags::Bottom})
        if (tag == known) return tag;
    std::string problem = "\"";
    problem += tag;  // appended, not added: GCC 12 warns wrongly about "\"" + string
    problem += "\" is not a wall tag (left, right, rigth, down, bottom)";
    Refuse(field.where, problem);
}

// The face names of a wall slab and the box's outward local axis each stands for.
const std::pair<const char*, Vec3> Faces[] = {{"+x", Vec3(1, 0, 0)},  {"-x", Vec3(-1, 0, 0)}, {"+y", Vec3(0, 1, 0)},
                                              {"-y", Vec3(0, -1, 0)}, {"+z", Vec3(0, 0, 1)},  {"-z", Vec3(0, 0, -1)}};

// Gives the table's own axis vector, which lets ToJson find the name again by exact comparison.
// Text longer than two bytes is refused for its length, before the list of names is consulted.
Vec3 ReadFace(const Field& field) {
    const std::string face = ReadString(field, 2);
    for (const auto& [name, axis] : Faces)
        if (face == name) return axis;
    Refuse(field.where, "expected one of \"+x\", \"-x\", \"+y\", \"-y\", \"+z\", \"-z\"");
}

// A colour of N values (3: [r, g, b], 4: [r, g, b, a]), each from 0 to 1.
template <std::size_t N>
std::array<float, N> ReadColour(const Field& field) {
    const std::array<float, N> colour = ReadNumbers<N>(field, N == 3 ? "[r, g, b]" : "[r, g, b, a]");
    for (float c : colour)
        if (!(c >= 0.0f && c <= 1.0f)) Refuse(field.where, "colour values run from 0 to 1");
    return colour;
}

// Without the key, `into` keeps the value it came with, so a theme may name just the colours it
// changes.
void ReadRgb(ObjectReader& object, const char* key, Vec3& into) {
    if (std::optional<Field> field = object.Optional(key)) {
        const std::array<float, 3> c = ReadColour<3>(*field);
        into = Vec3(c[0], c[1], c[2]);
    }
}

// Everything in a theme is optional, down to the single colours of the sky. The nested sky object
// has its own reader and needs its own Finish(), since the outer one only sees the key \"sky\".
void ReadTheme(const Field& field, LevelData::Theme& theme) {
    ObjectReader reader(field);
    if (std::optional<Field> skyField = reader.Optional("sky")) {
        ObjectReader sky(*skyField);
        ReadRgb(sky, "zenith", theme.skyZenith);
        ReadRgb(sky, "horizon", theme.skyHorizon);
        ReadRgb(sky, "nadir", theme.skyNadir);
        if (std::optional<Field> stars = sky.Optional("stars")) {
            theme.starDensity = ReadNumber(*stars);
            if (!(theme.starDensity >= 0.0f && theme.starDensity <= 1.0f)) Refuse(stars->where, "a share from 0 to 1");
        }
        sky.Finish();
    }
    if (std::optional<Field> walls = reader.Optional("walls")) {
        const std::array<float, 4> c = ReadColour<4>(*walls);
        theme.wallColour = Vec4(c[0], c[1], c[2], c[3]);
    }
    ReadRgb(reader, "floor", theme.floorColour);
    ReadRgb(reader, "gates", theme.gateColour);
    ReadRgb(reader, "boost", theme.boostColour);
    ReadRgb(reader, "rocks", theme.rockColour);
    reader.Finish();
}

void ReadPath(const Field& field, LevelData& level) {
    ObjectReader path(field);
    if (std::optional<Field> looped = path.Optional("looped")) level.looped = ReadBool(*looped);
    // The elements refer to the document and not to the temporary Field that Required() returns,
    // so they remain valid through the loop.
    for (const Field& entry : ReadList(path.Required("waypoints"), LevelData::MinWaypoints, LevelData::MaxWaypoints)) {
        const std::array<float, 4> w = ReadNumbers<4>(entry, "[x, y, z, roll]");
        const Vec3 position(w[0], w[1], w[2]);
        // The race runs along +z and ranks ships by z: a path that turns back would count wrong.
        if (!level.waypoints.empty() && !(position.z > level.waypoints.back().position.z)) {
            // Equal values are refused too: with z running 0, 40, 40 the message is
            // \"path.waypoints[2]: z 40 must be greater than the previous waypoint's 40\". This
            // holds for looped paths as well.
            Refuse(entry.where, "z " + Text(position.z) + " must be greater than the previous waypoint's " +
                                    Text(level.waypoints.back().position.z));
        }
        level.waypoints.push_back({position, w[3]});
    }
    path.Finish();
}

void ReadGates(const Field& field, LevelData& level) {
    ObjectReader gates(field);
    // Each gate kind may be left out and then keeps its size, but one that is given must have a
    // size: \"boost\": {} is refused for the missing key.
    auto gate = [&gates](const char* kind, Vec3& size) {
        if (std::optional<Field> entry = gates.Optional(kind)) {
            ObjectReader object(*entry);
            size = ReadSize(object.Required("size"));
            object.Finish();
        }
    };
    gate("checkpoint", level.checkpointSize);
    gate("boost", level.boostSize);
    gate("finish", level.finishSize);
    gates.Finish();
}

// Fills a default LevelData, so whatever the file leaves out keeps its default; only the path and
// at least one start position are required. The first problem throws and the half-filled level is
// dropped, so the readers may store a value before checking it.
LevelData ReadLevel(const json& document) {
    LevelData level;
    ObjectReader root(Field{document, ""});
    if (std::optional<Field> name = root.Optional("name")) level.name = ReadString(*name, LevelData::MaxNameBytes);
    if (std::optional<Field> training = root.Optional("trainingMode")) level.trainingMode = ReadBool(*training);
    ReadPath(root.Required("path"), level);
    for (const Field& start : ReadList(root.Required("startPositions"), 1, LevelData::MaxStartPositions))
        level.startPositions.push_back(ReadVec3(start));
    if (std::optional<Field> walls = root.Optional("walls")) {
        for (const Field& entry : ReadList(*walls, 0, LevelData::MaxWalls)) {
            ObjectReader wall(entry);
            LevelData::Wall read;
            read.tag = ReadWallTag(wall.Required("tag"));
            read.center = ReadVec3(wall.Required("center"));
            read.size = ReadSize(wall.Required("size"));
            // Rotation and face are stored only when given; ToJson likewise leaves them out when
            // the rotation is zero or no face is set.
            if (std::optional<Field> rotation = wall.Optional("rotation")) read.rotation = ReadVec3(*rotation);
            if (std::optional<Field> face = wall.Optional("face")) read.face = ReadFace(*face);
            wall.Finish();
            level.walls.push_back(std::move(read));
        }
    }
    if (std::optional<Field> gates = root.Optional("gates")) ReadGates(*gates, level);
    if (std::optional<Field> obstacles = root.Optional("obstacles")) {
        for (const Field& entry : ReadList(*obstacles, 0, LevelData::MaxObstacles)) {
            ObjectReader obstacle(entry);
            LevelData::Obstacle read;
            read.position = ReadVec3(obstacle.Required("position"));
            read.size = ReadPositive(obstacle.Required("size"));
            obstacle.Finish();
            level.obstacles.push_back(read);
        }
    }
    if (std::optional<Field> theme = root.Optional("theme")) ReadTheme(*theme, level.theme);
    root.Finish();
    return level;
}

// nlohmann's message without its "[json.exception.parse_error.101] " prefix.
std::string ParseProblem(const json::exception& problem) {
    std::string_view text = problem.what();
    const std::size_t end = text.find("] ");
    if (end != std::string_view::npos) text.remove_prefix(end + 2);
    return Utf8::Repaired(text);
}

}  // namespace

// Rounds each number as a double so that it prints short: the float 0.1 is really 0.100000001...,
// times 1000 rounds to 100, and is written as 0.1. Anything finer than a thousandth is lost. The
// document is assembled first and its text laid out by hand below.
std::string LevelData::ToJson(const LevelData& level) {
    // Numbers to a thousandth, written as the short decimals they stand for.
    auto num = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
    auto vec = [&num](const Vec3& v) { return json::array({num(v.x), num(v.y), num(v.z)}); };
    auto rgb = vec;
    json out;
    out["name"] = level.name;
    out["trainingMode"] = level.trainingMode;
    json waypoints = json::array();
    for (const Waypoint& w : level.waypoints)
        waypoints.push_back(json::array({num(w.position.x), num(w.position.y), num(w.position.z), num(w.roll)}));
    out["path"] = {{"looped", level.looped}, {"waypoints", waypoints}};
    json starts = json::array();
    for (const Vec3& start : level.startPositions) starts.push_back(vec(start));
    out["startPositions"] = starts;
    json walls = json::array();
    for (const Wall& wall : level.walls) {
        json entry = {{"tag", wall.tag}, {"center", vec(wall.center)}, {"size", vec(wall.size)}};
        if (wall.rotation != Vec3(0.0f)) entry["rotation"] = vec(wall.rotation);
        // Looks the face up in reverse. The exact comparison works for faces read from a file,
        // since those are copies of the table's axes; any other vector is written without a face.
        for (const auto& [name, axis] : Faces)
            if (wall.face && *wall.face == axis) entry["face"] = name;
        walls.push_back(entry);
    }
    out["walls"] = walls;
    // The doubled braces matter: {{\"size\", ...}} is an object with one key, while a single pair
    // would become the list [\"size\", ...].
    out["gates"] = {{"checkpoint", {{"size", vec(level.checkpointSize)}}},
                    {"boost", {{"size", vec(level.boostSize)}}},
                    {"finish", {{"size", vec(level.finishSize)}}}};
    json obstacles = json::array();
    for (const Obstacle& o : level.obstacles)
        obstacles.push_back({{"position", vec(o.position)}, {"size", num(o.size)}});
    out["obstacles"] = obstacles;
    const Theme& t = level.theme;
    out["theme"] = {
        {"sky",
         {{"zenith", rgb(t.skyZenith)},
          {"horizon", rgb(t.skyHorizon)},
          {"nadir", rgb(t.skyNadir)},
          {"stars", num(t.starDensity)}}},
        {"walls", json::array({num(t.wallColour.x), num(t.wallColour.y), num(t.wallColour.z), num(t.wallColour.w)})},
        {"floor", rgb(t.floorColour)},
        {"gates", rgb(t.gateColour)},
        {"boost", rgb(t.boostColour)},
        {"rocks", rgb(t.rockColour)}};
    // One line per key, and one per entry of the long lists, so a level file reads and diffs well.
    std::string text = "{\n";
    bool first = true;
    // json keeps its object keys sorted, so the file comes out in alphabetical order, from gates
    // to walls, whatever the order of the assignments above.
    for (const auto& [key, value] : out.items()) {
        text += (first ? " " : ",\n ") + json(key).dump() + ": ";
        first = false;
        // Reached by obstacles and walls, which get a line per entry, or a plain [] when empty.
        // The start positions stay on one line through the last branch.
        if (value.is_array() && key != "startPositions") {
            text += "[";
            for (std::size_t i = 0; i < value.size(); ++i) text += (i ? ",\n  " : "\n  ") + value[i].dump();
            text += value.empty() ? "]" : "\n ]";
        } else if (key == "path") {
            // Written piece by piece to break up the nested waypoints. A new key in out[\"path\"]
            // would not reach the file unless it is added here too.
            text += "{\"looped\": " + value["looped"].dump() + ", \"waypoints\": [";
            const json& waypoints = value["waypoints"];
            for (std::size_t i = 0; i < waypoints.size(); ++i) text += (i ? ",\n  " : "\n  ") + waypoints[i].dump();
            text += "\n ]}";
        } else {
            // dump() throws on a string that is not valid UTF-8, so a level name set in code has
            // to be valid; one that came through Parse already is.
            text += value.dump();
        }
    }
    return text + "\n}\n";
}

// Each check that fails sets `error` and returns nullopt; on success `error` is left untouched.
// The error_code overloads keep the file queries from throwing.
std::optional<LevelData> LevelData::Load(const std::filesystem::path& file, std::string& error) {
    // The size is checked before anything is read, so /dev/zero or a huge file costs nothing.
    std::error_code status;
    if (!std::filesystem::is_regular_file(file, status)) {
        error = "cannot open level file " + file.string() +
                (std::filesystem::exists(file, status) ? ": not a regular file" : ": no such file");
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, status);
    if (status) {
        error = "cannot open level file " + file.string() + ": " + status.message();
        return std::nullopt;
    }
    if (size > MaxFileBytes) {
        error = file.string() + ": " + std::to_string(size) + " bytes, more than the " + std::to_string(MaxFileBytes) +
                " a level file may have";
        return std::nullopt;
    }
    // Binary mode keeps line ends untranslated, so the bytes read can match the size measured
    // above.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open level file " + file.string();
        return std::nullopt;
    }
    // Only the bytes counted above are read, whatever the file does meanwhile.
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A file that shrank since it was measured ends here. An empty file passes, with 0 bytes
    // wanted and 0 read, and is refused by Parse as invalid JSON.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        error = "cannot read all of level file " + file.string();
        return std::nullopt;
    }
    return Parse(text, file.string(), error);
}

// Repeats the size limit because text can be passed in directly, without Load. `source` only
// labels the messages: a bad wall reads as the source, then \"walls[2].size: sizes must be
// positive\".
std::optional<LevelData> LevelData::Parse(const std::string& text, const std::string& source, std::string& error) {
    if (text.size() > MaxFileBytes) {
        error = source + ": more than the " + std::to_string(MaxFileBytes) + " bytes a level file may have";
        return std::nullopt;
    }
    json document;
    try {
        document = json::parse(text);
    } catch (const json::exception& problem) {
        error = source + ": not valid JSON: " + ParseProblem(problem);
        return std::nullopt;
    }
    if (!document.is_object()) {
        error = source + ": not a JSON object";
        return std::nullopt;
    }
    // The document lives outside this block, so the references the readers hold stay valid until
    // ReadLevel returns. Both handlers set `error` and fall through to the nullopt at the end.
    try {
        return ReadLevel(document);
    } catch (const LevelError& problem) {
        error = source + ": " + problem.message;
    } catch (const json::exception& problem) {
        // The readers check every type first; this is a last guard, so that no level aborts the game.
        error = source + ": " + ParseProblem(problem);
    }
    return std::nullopt;
}

}  // namespace starlane
