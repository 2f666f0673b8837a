// A level file: the data from which game/content builds a track scene.
//
// JSON, in assets/levels/. Lengths in world units, angles in degrees:
//   name            text shown for the level (optional)
//   trainingMode    whether ships run the training rules (optional, false)
//   path            {"looped": bool, "waypoints": [[x, y, z, roll], ...]}  z strictly increasing
//   startPositions  [[x, y, z], ...]  the grid, in order (at least 1)
//   walls           [{"tag": "left", "center": [x, y, z], "size": [x, y, z],
//                     "rotation": [rx, ry, rz], "face": "-x"}, ...]  (optional)
//                   rotation optional: Euler degrees, z, x, y; face optional: the side ships
//                   touch (+x -x +y -y +z -z) when the box is one slab of a longer wall
//   gates           {"checkpoint"|"boost"|"finish": {"size": [x, y, z]}}  trigger volumes (optional)
//   obstacles       [{"position": [x, y, z], "size": s}, ...]  breakable rocks (optional)
//   theme           {"sky": {"zenith"|"horizon"|"nadir": [r, g, b], "stars": share},
//                    "walls": [r, g, b, a], "floor"|"gates"|"boost"|"rocks": [r, g, b]}
//                   colours 0..1, every key optional (the deep-space look by default)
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
        /// Euler angles in degrees (z first, then x, then y); zero: axis-aligned.
        Vec3 rotation{0.0f};
        /// The outward normal of the face ships touch (a local axis), when the box is one slab
        /// of a longer wall: it then pushes only out through that face.
        std::optional<Vec3> face{};
    };
    struct Obstacle {
        Vec3 position{0.0f};
        float size = 1.0f;
    };
    /// The colours a level is recognised by.
    struct Theme {
        Vec3 skyZenith{0.01f, 0.01f, 0.05f};
        Vec3 skyHorizon{0.06f, 0.04f, 0.16f};
        Vec3 skyNadir{0.0f, 0.0f, 0.02f};
        /// Share of the sky's star cells that hold a star (0..1).
        float starDensity = 0.25f;
        Vec4 wallColour{0.10f, 0.12f, 0.22f, 0.35f};
        Vec3 floorColour{0.12f, 0.13f, 0.20f};
        Vec3 gateColour{0.25f, 0.55f, 1.0f};
        Vec3 boostColour{1.0f, 0.55f, 0.1f};
        Vec3 rockColour{0.45f, 0.40f, 0.36f};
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
    Theme theme;

    /// The level as a level file's text (every key Load reads; Parse(ToJson(level)) gives it back).
    static std::string ToJson(const LevelData& level);

    /// Reads a level file; on failure returns nullopt and sets `error` to a message naming the
    /// file and the problem. Never throws.
    static std::optional<LevelData> Load(const std::filesystem::path& file, std::string& error);
    /// Parses level JSON text; `source` names it in error messages. Never throws.
    static std::optional<LevelData> Parse(const std::string& text, const std::string& source, std::string& error);
};

}  // namespace starlane
