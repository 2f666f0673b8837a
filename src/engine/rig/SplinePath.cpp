#include "engine/rig/SplinePath.h"

#include <cmath>
#include <cstring>

#include "engine/scene/Transform.h"

namespace starlane {

namespace {

using DVec3 = glm::dvec3;

// Solves the tridiagonal system with 1 below and above the diagonal and `diagonal` on it
// (Thomas algorithm, O(n)). The spline systems are strictly diagonally dominant, so the
// elimination needs no pivoting and never meets a zero pivot.
std::vector<DVec3> SolveTridiagonal(const std::vector<double>& diagonal, std::vector<DVec3> rhs) {
    const std::size_t n = rhs.size();
    std::vector<double> upper(n, 0.0);  // the super-diagonal after elimination
    double pivot = diagonal[0];
    upper[0] = 1.0 / pivot;
    rhs[0] /= pivot;
    for (std::size_t i = 1; i < n; ++i) {
        pivot = diagonal[i] - upper[i - 1];
        upper[i] = 1.0 / pivot;
        rhs[i] = (rhs[i] - rhs[i - 1]) / pivot;
    }
    for (std::size_t i = n - 1; i-- > 0;) rhs[i] -= upper[i] * rhs[i + 1];
    return rhs;
}

// Solves the cyclic system of a closed path (1 4 1 in every row, the corners joining the last
// waypoint to the first) in O(n): Sherman-Morrison turns it into two tridiagonal solves.
std::vector<DVec3> SolveCyclic(std::vector<DVec3> rhs) {
    const std::size_t n = rhs.size();
    // With two waypoints each one's neighbours are both the other: the right side is 0, and so
    // are the derivatives (the two segments are straight, there and back).
    if (n == 2) return std::vector<DVec3>(2, DVec3(0.0));
    // A = T + u v^T with u = (gamma, 0, ..., 0, 1), v = (1, 0, ..., 0, 1 / gamma).
    const double gamma = -4.0;
    std::vector<double> diagonal(n, 4.0);
    diagonal[0] = 4.0 - gamma;
    diagonal[n - 1] = 4.0 - 1.0 / gamma;
    std::vector<DVec3> x = SolveTridiagonal(diagonal, std::move(rhs));
    std::vector<DVec3> u(n, DVec3(0.0));
    u[0] = DVec3(gamma);
    u[n - 1] = DVec3(1.0);
    std::vector<DVec3> z = SolveTridiagonal(diagonal, std::move(u));
    const DVec3 factor = (x[0] + x[n - 1] / gamma) / (DVec3(1.0) + z[0] + z[n - 1] / gamma);
    for (std::size_t i = 0; i < n; ++i) x[i] -= factor * z[i];
    return x;
}

// Every query checks that the curve is current, so this must be fast: one memcmp over the
// waypoints' bytes (a waypoint is four floats without padding). Bitwise, so a NaN matches
// itself and never forces a rebuild at every query.
bool SameWaypoints(const std::vector<SplinePath::Waypoint>& a, const std::vector<SplinePath::Waypoint>& b) {
    static_assert(sizeof(SplinePath::Waypoint) == 4 * sizeof(float), "waypoints are compared bytewise");
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
}

}  // namespace

float SplinePath::MaxPosition() const {
    if (waypoints.empty()) return 0.0f;
    return looped ? static_cast<float>(waypoints.size()) : static_cast<float>(waypoints.size() - 1);
}

float SplinePath::StandardizeUnit(float unit) const {
    float max = MaxPosition();
    if (max <= 0.0f) return 0.0f;
    if (looped) return Math::Repeat(unit, max);
    return Math::Clamp(unit, 0.0f, max);
}

void SplinePath::Rebuild() const {
    if (builtLooped == looped && SameWaypoints(builtFrom, waypoints) && !(segments.empty() && waypoints.size() > 1))
        return;
    builtFrom = waypoints;
    builtLooped = looped;
    segments.clear();
    const std::size_t n = waypoints.size();
    if (n < 2) return;
    // Derivatives D at the waypoints; Bezier controls are P_i + D_i/3 and P_{i+1} - D_{i+1}/3.
    // Continuity of the second derivative gives D_{i-1} + 4 D_i + D_{i+1} = 3 (P_{i+1} - P_{i-1});
    // an open path's ends have no curvature (2 D_0 + D_1 = 3 (P_1 - P_0), likewise at the end).
    auto p = [this, n](std::size_t i) { return waypoints[i % n].position; };
    std::vector<DVec3> b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = 3.0 * (DVec3(p(i + 1)) - DVec3(p(i + n - 1)));
    std::vector<DVec3> solved;
    if (looped) {
        solved = SolveCyclic(std::move(b));
    } else {
        b[0] = 3.0 * (DVec3(p(1)) - DVec3(p(0)));
        b[n - 1] = 3.0 * (DVec3(p(n - 1)) - DVec3(p(n - 2)));
        std::vector<double> diagonal(n, 4.0);
        diagonal[0] = 2.0;
        diagonal[n - 1] = 2.0;
        solved = SolveTridiagonal(diagonal, std::move(b));
    }
    std::vector<Vec3> d(n);
    for (std::size_t i = 0; i < n; ++i) d[i] = Vec3(solved[i]);
    const std::size_t count = looped ? n : n - 1;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t j = (i + 1) % n;
        segments.push_back({p(i), p(i) + d[i] / 3.0f, p(j) - d[j] / 3.0f, p(j)});
    }
}

const SplinePath::Segment* SplinePath::Locate(float unit, float& t, int& index) const {
    Rebuild();
    if (segments.empty()) return nullptr;
    float u = StandardizeUnit(unit);
    index = static_cast<int>(std::floor(u));
    t = u - static_cast<float>(index);
    if (index >= static_cast<int>(segments.size())) {
        // The end of an open path: the last segment at its end.
        index = static_cast<int>(segments.size()) - 1;
        t = 1.0f;
    }
    return &segments[static_cast<std::size_t>(index)];
}

Vec3 SplinePath::EvaluateLocalPosition(float unit) const {
    if (waypoints.empty()) return Vec3(0.0f);
    float t = 0.0f;
    int index = 0;
    const Segment* s = Locate(unit, t, index);
    if (!s) return waypoints.front().position;
    float u = 1.0f - t;
    return u * u * u * s->p0 + 3.0f * u * u * t * s->c0 + 3.0f * u * t * t * s->c1 + t * t * t * s->p1;
}

Vec3 SplinePath::SegmentTangent(const Segment& s, float t) {
    float u = 1.0f - t;
    Vec3 derivative = 3.0f * u * u * (s.c0 - s.p0) + 6.0f * u * t * (s.c1 - s.c0) + 3.0f * t * t * (s.p1 - s.c1);
    Vec3 direction = Math::Normalized(derivative);
    return glm::dot(direction, direction) > 0.5f ? direction : Math::Normalized(s.p1 - s.p0);
}

Vec3 SplinePath::EvaluateLocalTangent(float unit) const {
    float t = 0.0f;
    int index = 0;
    const Segment* s = Locate(unit, t, index);
    return s ? SegmentTangent(*s, t) : Vec3(0, 0, 1);
}

Vec3 SplinePath::EvaluatePosition(float unit) const {
    return GetTransform().TransformPoint(EvaluateLocalPosition(unit));
}

Vec3 SplinePath::EvaluateTangent(float unit) const {
    return Math::Normalized(GetTransform().TransformDirection(EvaluateLocalTangent(unit)));
}

Quat SplinePath::EvaluateOrientation(float unit) const {
    float roll = 0.0f;
    float t = 0.0f;
    int index = 0;
    // One lookup for both the tangent and the roll.
    const Segment* s = Locate(unit, t, index);
    const Vec3 tangent = Math::Normalized(GetTransform().TransformDirection(s ? SegmentTangent(*s, t) : Vec3(0, 0, 1)));
    if (s) {
        const std::size_t n = waypoints.size();
        float from = waypoints[static_cast<std::size_t>(index)].roll;
        float to = waypoints[(static_cast<std::size_t>(index) + 1) % n].roll;
        roll = Math::LerpUnclamped(from, to, t);
    } else if (!waypoints.empty()) {
        roll = waypoints.front().roll;
    }
    Quat look = Math::LookRotation(tangent, Vec3(0, 1, 0));
    return glm::normalize(look * Math::AngleAxis(roll, Vec3(0, 0, 1)));
}

}  // namespace starlane
