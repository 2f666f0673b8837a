/*
 * Turns two JSON texts, one of obstacle packs and one of pickup settings, into a single
 * GadgetAssets value, or into an error text that names the source and the place in it. LoadDefault
 * calls Load, which reads both files and hands their text to Parse, and Parse runs ReadPacks and
 * then ReadPickups on one shared value. The reading helpers signal a problem by throwing Error.
 * The two catch blocks turn that into a message and an empty result, so a half-filled value does
 * not reach the caller.
 */
#include "game/content/GadgetAssets.h"

#include "game/core/JsonFields.h"

namespace starlane {

namespace {

using namespace JsonFields;

// [along, x, y] or [along, x, y, size]: along in [0, 1], size positive.
GadgetAssets::Spot ReadSpot(const json& value, bool sized, const std::string& where) {
    // The length must match exactly, so a size on a field's point is refused just as a missing
    // size on a rock is.
    const std::size_t n = sized ? 4 : 3;
    if (!value.is_array() || value.size() != n)
        throw Error{where + (sized ? ": expected [along, x, y, size]" : ": expected [along, x, y]")};
    GadgetAssets::Spot spot;
    spot.along = Number(value[0], where);
    // Both ends are allowed. TrackPoint later multiplies this by the path's highest position, so a
    // value outside the range would ask for a place beyond the path.
    if (spot.along < 0.0f || spot.along > 1.0f) throw Error{where + ": along must be from 0 to 1"};
    spot.offset = Vec2(Number(value[1], where), Number(value[2], where));
    if (sized) {
        spot.size = Number(value[3], where);
        if (spot.size <= 0.0f) throw Error{where + ": size must be positive"};
    }
    return spot;
}

// A missing key gives an empty list, not an error; a caller that needs entries, such as ReadField
// with its points, has to check for that itself. The place in a message is built up on the way
// down, for example "packs[0].rocks[2]".
std::vector<GadgetAssets::Spot> ReadSpots(const json& pack, const char* key, bool sized, const std::string& where) {
    std::vector<GadgetAssets::Spot> spots;
    if (!pack.contains(key)) return spots;
    const std::string at = where + "." + key;
    const json& list = List(pack[key], at);
    for (std::size_t i = 0; i < list.size(); ++i)
        spots.push_back(ReadSpot(list[i], sized, at + "[" + std::to_string(i) + "]"));
    return spots;
}

float Positive(const json& value, const std::string& where) {
    const float number = Number(value, where);
    if (number <= 0.0f) throw Error{where + ": must be positive"};
    return number;
}

GadgetAssets::Field ReadField(const json& value, const std::filesystem::path& obstacles, const std::string& where) {
    OnlyFields(value, {"obstacle", "size", "values", "points"}, where);
    GadgetAssets::Field field;
    field.obstacle = Text(Field(value, "obstacle", where), where + ".obstacle");
    if (field.obstacle != "rock" && field.obstacle != "loose")
        throw Error{where + ".obstacle: expected \"rock\" or \"loose\""};
    field.size = Positive(Field(value, "size", where), where + ".size");
    const std::string values = Text(Field(value, "values", where), where + ".values");
    // Emptiness is tested first because front() on an empty string is undefined. "ring.json"
    // passes, while "sub/ring.json", "../ring.json" and ".ring.json" are refused, as the name is
    // joined straight onto the obstacles folder.
    if (values.empty() || values.find('/') != std::string::npos || values.find('\\') != std::string::npos ||
        values.front() == '.')
        throw Error{where + ".values: expected a file name in the obstacles folder"};
    std::string problem;
    // The asset is read here and copied into the field, so two fields that name one file each hold
    // their own copy. A failed load rejects the whole document.
    std::optional<ScriptableObstacle> asset = ScriptableObstacle::Load(obstacles / values, problem);
    if (!asset) throw Error{where + ".values: " + problem};
    field.values = *asset;
    field.points = ReadSpots(value, "points", false, where);
    if (field.points.empty()) throw Error{where + ".points: expected at least one point"};
    return field;
}

void ReadPacks(GadgetAssets& assets, const json& document, const std::filesystem::path& obstacles) {
    OnlyFields(document, {"packs"}, "document");
    const json& packs = List(Field(document, "packs", "document"), "packs");
    if (packs.empty()) throw Error{"packs: expected at least one pack"};
    for (std::size_t i = 0; i < packs.size(); ++i) {
        const std::string where = "packs[" + std::to_string(i) + "]";
        OnlyFields(packs[i], {"name", "rocks", "loose", "fields"}, where);
        GadgetAssets::Pack pack;
        pack.name = Text(Field(packs[i], "name", where), where + ".name");
        pack.rocks = ReadSpots(packs[i], "rocks", true, where);
        pack.loose = ReadSpots(packs[i], "loose", true, where);
        // A pack may leave out rocks, loose or fields; ReadSpots covers the first two and this
        // test the third.
        if (packs[i].contains("fields")) {
            const json& fields = List(packs[i]["fields"], where + ".fields");
            for (std::size_t k = 0; k < fields.size(); ++k)
                pack.fields.push_back(ReadField(fields[k], obstacles, where + ".fields[" + std::to_string(k) + "]"));
        }
        assets.packs.push_back(std::move(pack));
    }
}

void ReadPickups(GadgetAssets& assets, const json& document) {
    OnlyFields(document, {"minPerPrefab", "maxPerPrefab", "minScale", "maxScale", "groundY", "offsetX", "pickups"},
               "document");
    const int most = 10000;
    if (document.contains("minPerPrefab"))
        assets.minPerPrefab = Integer(document["minPerPrefab"], 0, most, "minPerPrefab");
    if (document.contains("maxPerPrefab"))
        assets.maxPerPrefab = Integer(document["maxPerPrefab"], 0, most, "maxPerPrefab");
    // Compared once both are read, so a default counts too: a file that sets only minPerPrefab, to
    // 80, fails against the default maximum of 60. Equal values pass.
    if (assets.maxPerPrefab < assets.minPerPrefab) throw Error{"maxPerPrefab: must not be below minPerPrefab"};
    if (document.contains("minScale")) assets.minScale = Positive(document["minScale"], "minScale");
    if (document.contains("maxScale")) assets.maxScale = Positive(document["maxScale"], "maxScale");
    if (assets.maxScale < assets.minScale) throw Error{"maxScale: must not be below minScale"};
    if (document.contains("groundY")) assets.groundY = Number(document["groundY"], "groundY");
    if (document.contains("offsetX")) assets.offsetX = Number(document["offsetX"], "offsetX");
    // The list itself is required but may be empty, unlike the list of packs.
    const json& pickups = List(Field(document, "pickups", "document"), "pickups");
    for (std::size_t i = 0; i < pickups.size(); ++i) {
        const std::string where = "pickups[" + std::to_string(i) + "]";
        OnlyFields(pickups[i], {"kind", "scale"}, where);
        GadgetAssets::Pickup pickup;
        pickup.kind = Text(Field(pickups[i], "kind", where), where + ".kind");
        // MakePickup treats whatever is neither a present nor a diamond as a magnet, so a new kind
        // accepted here needs its own branch there.
        if (pickup.kind != "present" && pickup.kind != "diamond" && pickup.kind != "magnet")
            throw Error{where + ".kind: expected \"present\", \"diamond\" or \"magnet\""};
        if (pickups[i].contains("scale")) pickup.scale = Positive(pickups[i]["scale"], where + ".scale");
        assets.pickups.push_back(pickup);
    }
}

}  // namespace

std::optional<GadgetAssets> GadgetAssets::Parse(const std::string& packsText, const std::string& packsSource,
                                                const std::string& pickupsText, const std::string& pickupsSource,
                                                const std::filesystem::path& obstacles, std::string& error) {
    GadgetAssets assets;
    // Points at the name of the text being read. It moves on before the second text is parsed, so
    // the catch block blames the right one.
    const std::string* source = &packsSource;
    try {
        ReadPacks(assets, ParseObject(packsText), obstacles);
        source = &pickupsSource;
        ReadPickups(assets, ParseObject(pickupsText));
        return assets;
    } catch (const Error& problem) {
        error = *source + ": " + problem.message;
        return std::nullopt;
    }
}

std::optional<GadgetAssets> GadgetAssets::Load(const std::filesystem::path& folder,
                                               const std::filesystem::path& obstacles, std::string& error) {
    const std::filesystem::path packs = folder / "packs.json";
    const std::filesystem::path pickups = folder / "pickups.json";
    std::string packsText, pickupsText;
    // Tracks the file being read, for the message. Both files are read before either is parsed, so
    // an unreadable pickups.json is reported even when packs.json has mistakes of its own.
    const std::filesystem::path* reading = &packs;
    try {
        packsText = ReadFile(packs);
        reading = &pickups;
        pickupsText = ReadFile(pickups);
    } catch (const Error& problem) {
        error = reading->string() + ": " + problem.message;
        return std::nullopt;
    }
    return Parse(packsText, packs.string(), pickupsText, pickups.string(), obstacles, error);
}

std::optional<GadgetAssets> GadgetAssets::LoadDefault(std::string& error) {
    // The assets folder is a macro, so its value is fixed when the program is built.
    const std::filesystem::path assets(STARLANE_ASSETS_DIR);
    return Load(assets / "gadgets", assets / "obstacles", error);
}

}  // namespace starlane
