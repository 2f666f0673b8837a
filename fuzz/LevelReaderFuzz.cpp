// Fuzz target of the level file reader.
//
// Any text must come back as a level or as an error naming the source, never a crash or an
// escaping exception. A level it accepts keeps the reader's promises: the lists within their
// limits, every number finite and bounded, z strictly increasing along the path, sizes positive,
// colours from 0 to 1; and its spline path evaluates to finite points.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Utf8.h"
#include "engine/rig/SplinePath.h"
#include "engine/scene/World.h"
#include "game/content/LevelData.h"

namespace {

using starlane::LevelData;
using starlane::Vec3;
using starlane::fuzz::Check;

// NaN and the infinities fail isfinite. The limit is inclusive on both signs, so exactly
// MaxMagnitude or its negative still passes.
bool Bounded(float number) { return std::isfinite(number) && std::fabs(number) <= LevelData::MaxMagnitude; }
bool Bounded(const Vec3& v) { return Bounded(v.x) && Bounded(v.y) && Bounded(v.z); }
// Strict on each axis: a size with one zero component fails, and so does NaN, because comparing it
// gives false.
bool Positive(const Vec3& v) { return v.x > 0.0f && v.y > 0.0f && v.z > 0.0f; }
bool Share(float value) { return value >= 0.0f && value <= 1.0f; }
bool Colour(const Vec3& c) { return Share(c.x) && Share(c.y) && Share(c.z); }

// Compares an accepted level with the limits LevelData itself declares, so changing a constant
// there moves these checks as well.
void CheckLevel(const LevelData& level) {
    Check(level.name.size() <= LevelData::MaxNameBytes && starlane::Utf8::IsValid(level.name));
    Check(level.waypoints.size() >= LevelData::MinWaypoints && level.waypoints.size() <= LevelData::MaxWaypoints);
    for (std::size_t i = 0; i < level.waypoints.size(); ++i) {
        Check(Bounded(level.waypoints[i].position) && Bounded(level.waypoints[i].roll));
        // Equal z fails too: 0, 5, 5 stops at the third waypoint, while 0, 5, 5.5 passes.
        if (i > 0) Check(level.waypoints[i].position.z > level.waypoints[i - 1].position.z);
    }
    Check(!level.startPositions.empty() && level.startPositions.size() <= LevelData::MaxStartPositions);
    for (const Vec3& start : level.startPositions) Check(Bounded(start));
    Check(level.walls.size() <= LevelData::MaxWalls && level.obstacles.size() <= LevelData::MaxObstacles);
    for (const LevelData::Wall& wall : level.walls) {
        Check(Bounded(wall.center) && Bounded(wall.size) && Positive(wall.size) && Bounded(wall.rotation));
        // The face is optional and tested only when present. The comparison is exact: (0, -1, 0)
        // passes with a squared length of 1, (0, 2, 0) fails with 4.
        if (wall.face) Check(glm::dot(*wall.face, *wall.face) == 1.0f);
    }
    for (const LevelData::Obstacle& obstacle : level.obstacles) {
        Check(Bounded(obstacle.position) && Bounded(obstacle.size) && obstacle.size > 0.0f);
    }
    for (const Vec3& gate : {level.checkpointSize, level.boostSize, level.finishSize})
        Check(Bounded(gate) && Positive(gate));
    const LevelData::Theme& theme = level.theme;
    for (const Vec3& colour : {theme.skyZenith, theme.skyHorizon, theme.skyNadir, theme.floorColour, theme.gateColour,
                               theme.boostColour, theme.rockColour})
        Check(Colour(colour));
    // The fourth component of wallColour is not part of the colour test, so it gets its own range
    // check.
    Check(Share(theme.starDensity) && Colour(Vec3(theme.wallColour)) && Share(theme.wallColour.w));
}

// Builds a SplinePath from the level's waypoints and samples it. The world is static and serves
// every input, so the object made here has to be removed again before returning.
void CheckPath(const LevelData& level) {
    static starlane::World world([] {
        starlane::WorldSettings quiet;
        quiet.logToStderr = false;
        return quiet;
    }());
    starlane::GameObject& object = world.CreateObject("Path");
    starlane::SplinePath& path = object.AddComponent<starlane::SplinePath>();
    path.looped = level.looped;
    for (const LevelData::Waypoint& w : level.waypoints) path.waypoints.push_back({w.position, w.roll});
    const float end = path.MaxPosition();
    // Both ends, the middle and one uneven point: with an end of 4 the samples are 0, 1.48, 2 and
    // 4.
    for (float unit : {0.0f, 0.37f * end, 0.5f * end, end}) {
        const Vec3 point = path.EvaluateLocalPosition(unit);
        Check(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z));
    }
    world.Destroy(object);
    world.Frame();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built with the explicit size, so a NUL byte inside the input does not cut the text short.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<LevelData> level = LevelData::Parse(text, "fuzz.json", error);
    if (level) {
        CheckLevel(*level);
        CheckPath(*level);
    } else {
        // The prefix "fuzz.json: " is 11 bytes long, so a size above 11 means that a message
        // follows it.
        Check(error.rfind("fuzz.json: ", 0) == 0 && error.size() > 11 && starlane::Utf8::IsValid(error));
    }
    return 0;
}
