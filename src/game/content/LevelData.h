// A level file: the data from which game/content builds a track scene.
//
// JSON, in assets/levels/. Lengths in world units, angles in degrees:
//   name            text shown for the level (optional)
//   trainingMode    whether ships run the training rules (optional, false)
//   path            {"looped": bool, "waypoints": [[x, y, z, roll], ...]}  z strictly increasing
//   startPositions  [[x, y, z], ...]  the grid, in order (at least 1)
//   walls           [{"tag": "left", "center": [x, y, z], "size": [x, y, z]}, ...]  (optional)
//   gates           {"checkpoint"|"boost"|"finish": {"size": [x, y, z]}}  trigger volumes (optional)
//   obstacles       [{"position": [x, y, z], "size": s}, ...]  breakable rocks (optional)
//
// Nothing in the file is trusted: Load() refuses a file over MaxFileBytes (or not a regular file)
// before reading it, and Parse() checks every type, every count against the limits below, every
// number (finite, at most MaxMagnitude) and every key (an unknown key is an error, so a misspelt
// one does not silently fall back to a default). The first problem is reported with the file and
// its place in the file: `level1.json: walls[2].size[1]: expected a number`.
#pragma once

#include <cstddef>
#include <cstdint>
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

    /// Larger files are refused unread.
    static constexpr std::uintmax_t MaxFileBytes = std::uintmax_t{4} * 1024 * 1024;
    /// Limits on the lists of a level (a track of 6000 units has about 30 waypoints and 6 starts).
    static constexpr std::size_t MinWaypoints = 2;
    static constexpr std::size_t MaxWaypoints = 10000;
    static constexpr std::size_t MaxStartPositions = 16;
    static constexpr std::size_t MaxWalls = 1000;
    static constexpr std::size_t MaxObstacles = 2000;
    /// Longest level name, in bytes.
    static constexpr std::size_t MaxNameBytes = 80;
    /// Largest magnitude of any number in the file (world units or degrees).
    static constexpr double MaxMagnitude = 1.0e6;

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
    /// file and the problem. Never throws.
    static std::optional<LevelData> Load(const std::filesystem::path& file, std::string& error);
    /// Parses level JSON text; `source` names it in error messages. Never throws.
    static std::optional<LevelData> Parse(const std::string& text, const std::string& source, std::string& error);
};

}  // namespace starlane
