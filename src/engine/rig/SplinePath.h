// A smooth path through waypoints, measured in path units (unit p is waypoint p).
//
// Consecutive waypoints are joined by cubic Bezier segments whose control points make the whole
// curve continuous in its first and second derivatives (a natural spline for an open path, a
// periodic one for a closed path, which also joins the last waypoint to the first). Unit p lies on
// segment floor(p) at parameter p - floor(p). The orientation at a unit looks along the tangent
// with world up and is then rolled about the tangent by the roll interpolated between the
// segment's two waypoints.
//
// Waypoint positions are in the path object's own frame; the Evaluate* functions without "Local"
// give world space. After editing `waypoints` or `looped`, the curve is rebuilt on the next query.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace starlane {

class SplinePath : public Component {
public:
    struct Waypoint {
        Vec3 position{0.0f};  // in the path object's frame
        float roll = 0.0f;    // degrees about the tangent
    };

    /// The waypoints, in order. Edit freely; the curve follows.
    std::vector<Waypoint> waypoints;
    /// Whether the path is closed (the last waypoint joins the first).
    bool looped = false;

    /// The largest path unit: the waypoint count when closed, one less when open (0 when empty).
    float MaxPosition() const;
    /// Brings a unit into the path's range: wrapped when closed, clamped when open.
    float StandardizeUnit(float unit) const;

    /// Position at a unit, in the path object's frame.
    Vec3 EvaluateLocalPosition(float unit) const;
    /// Unit-length direction of travel at a unit, in the path object's frame.
    Vec3 EvaluateLocalTangent(float unit) const;
    /// Position at a unit in world space.
    Vec3 EvaluatePosition(float unit) const;
    /// Direction of travel at a unit in world space (unit length).
    Vec3 EvaluateTangent(float unit) const;
    /// Orientation at a unit in world space: forward along the tangent, rolled by the waypoints' roll.
    Quat EvaluateOrientation(float unit) const;

private:
    struct Segment {
        Vec3 p0, c0, c1, p1;
    };
    static Vec3 SegmentTangent(const Segment& segment, float t);
    void Rebuild() const;
    const Segment* Locate(float unit, float& t, int& index) const;

    mutable std::vector<Segment> segments;
    mutable std::vector<Waypoint> builtFrom;
    mutable bool builtLooped = false;
};

}  // namespace starlane
