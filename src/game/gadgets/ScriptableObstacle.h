// A data asset that drives an ObstacleSpawner: how many obstacles to make and the stem of their
// names. The motion fields (rotate, swing, rotation, grow, shrink and their bounds) are carried
// with the asset but drive nothing yet.
//
// JSON, in assets/obstacles/: every field optional, unknown fields refused.
//   {"numberOfObstacles": 0, "prefabName": "Rock", "rotate": false, "swing": false,
//    "rotation": [[x, y, z], ...], "grow": false, "shrink": false, "growthBound": 1, "shrinkBound": 1}
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace starlane {

struct ScriptableObstacle {
    /// How many obstacles; 0 means one per spawn point (never negative).
    int numberOfObstacles = 0;
    /// Name stem of each obstacle made.
    std::string prefabName;
    bool rotate = false;
    bool swing = false;
    std::vector<Vec3> rotation;
    bool grow = false;
    bool shrink = false;
    float growthBound = 1.0f;
    float shrinkBound = 1.0f;

    /// Reads an asset file; on failure nullopt and `error` names the file and the place.
    static std::optional<ScriptableObstacle> Load(const std::filesystem::path& file, std::string& error);
    /// Parses asset JSON; `source` names it in error messages.
    static std::optional<ScriptableObstacle> Parse(const std::string& text, const std::string& source,
                                                   std::string& error);
};

}  // namespace starlane
