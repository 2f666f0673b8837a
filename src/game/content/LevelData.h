// A level file: the data from which game/content builds a track scene.
//
// JSON, in assets/levels/. Lengths in world units, angles in degrees:
//   name            text shown for the level
//   trainingMode    whether ships run the training rules (optional, false)
//   path            {"looped": bool, "waypoints": [[x, y, z, roll], ...]}  (at least 2)
//   startPositions  [[x, y, z], ...]  the grid, in order (at least 1)
//   walls           [{"tag": "left", "center": [x, y, z], "size": [x, y, z]}, ...]
//   gates           {"checkpoint"|"boost"|"finish": {"size": [x, y, z]}}  trigger volumes
//   obstacles       [{"position": [x, y, z], "size": s}, ...]  breakable rocks (optional)
// Load() reports the first problem with the file name and where in the file it is.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace starlane {

struct LevelData {
    struct Waypoint {
        Vec3 position{0.0f};
        float roll = 0.0f;
    };
    struct Wall {
        std::string tag;
        Vec3 center{0.0f};
        Vec3 size{1.0f};
    };
    struct Obstacle {
        Vec3 position{0.0f};
        float size = 1.0f;
    };

    std::string name;
    bool trainingMode = false;
    bool looped = false;
    std::vector<Waypoint> waypoints;
    std::vector<Vec3> startPositions;
    std::vector<Wall> walls;
    Vec3 checkpointSize{40.0f, 30.0f, 2.0f};
    Vec3 boostSize{40.0f, 30.0f, 2.0f};
    Vec3 finishSize{45.0f, 35.0f, 2.0f};
    std::vector<Obstacle> obstacles;

    /// Reads a level file; on failure returns nullopt and sets `error` to a message naming the
    /// file and the problem.
    static std::optional<LevelData> Load(const std::filesystem::path& file, std::string& error);
    /// Parses level JSON text; `source` names it in error messages.
    static std::optional<LevelData> Parse(const std::string& text, const std::string& source, std::string& error);
};

}  // namespace starlane
