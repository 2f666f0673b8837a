// The gadget content of the levels, as data: the obstacle packs (one per race of a level) and the
// pickups strewn along the track.
//
// JSON, assets/gadgets/packs.json. Along-track places are fractions of the track's path (0 at
// the first waypoint, 1 at the last) with an offset across it [x, y] in world units:
//   {"packs": [{"name": "...",
//               "rocks":  [[along, x, y, size], ...],      breakable, smashed by boosts, missiles, fever
//               "loose":  [[along, x, y, size], ...],      drifting rigid bodies that fever blows away
//               "fields": [{"obstacle": "rock"|"loose", "size": s, "values": "ring.json",
//                           "points": [[along, x, y], ...]}, ...]}, ...]}
// A field is an ObstacleSpawner: its obstacle copied onto its points as its ScriptableObstacle
// asset (assets/obstacles/<values>) says.
//
// JSON, assets/gadgets/pickups.json: the placer's settings and the pickup templates:
//   {"minPerPrefab": 30, "maxPerPrefab": 60, "minScale": 5, "maxScale": 20, "groundY": 0,
//    "offsetX": 10, "pickups": [{"kind": "present"|"diamond"|"magnet", "scale": s}, ...]}
// Load() reports the first problem with the file and the place in it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/gadgets/ScriptableObstacle.h"

namespace starlane {

struct GadgetAssets {
    /// A place along the track and across it, and a size where it has one.
    struct Spot {
        float along = 0.0f;
        Vec2 offset{0.0f};
        float size = 1.0f;
    };
    struct Field {
        std::string obstacle;
        float size = 1.0f;
        ScriptableObstacle values;
        std::vector<Spot> points;
    };
    struct Pack {
        std::string name;
        std::vector<Spot> rocks;
        std::vector<Spot> loose;
        std::vector<Field> fields;
    };
    struct Pickup {
        std::string kind;
        float scale = 1.0f;
    };

    std::vector<Pack> packs;
    int minPerPrefab = 30;
    int maxPerPrefab = 60;
    float minScale = 5.0f;
    float maxScale = 20.0f;
    float groundY = 0.0f;
    /// Where the placer sits across the track, so that its ground box covers the corridor.
    float offsetX = 10.0f;
    std::vector<Pickup> pickups;

    /// Reads packs.json and pickups.json from `folder` (obstacle assets from `obstacles`).
    static std::optional<GadgetAssets> Load(const std::filesystem::path& folder, const std::filesystem::path& obstacles,
                                            std::string& error);
    /// The game's own assets.
    static std::optional<GadgetAssets> LoadDefault(std::string& error);
    /// Parses the two texts; `obstacles` is where field assets are read from.
    static std::optional<GadgetAssets> Parse(const std::string& packsText, const std::string& packsSource,
                                             const std::string& pickupsText, const std::string& pickupsSource,
                                             const std::filesystem::path& obstacles, std::string& error);
};

}  // namespace starlane
