#include "engine/rig/SplinePath.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace starlane {

namespace {

// Solves A x = b for a small dense system by Gaussian elimination with partial pivoting. The
// spline systems are diagonally dominant, so this never meets a zero pivot.
std::vector<Vec3> Solve(std::vector<std::vector<float>> a, std::vector<Vec3> b) {
    const std::size_t n = b.size();
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < n; ++row) {
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
        }
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (std::size_t row = col + 1; row < n; ++row) {
            float factor = a[row][col] / a[col][col];
            if (factor == 0.0f) continue;
            for (std::size_t k = col; k < n; ++k) a[row][k] -= factor * a[col][k];
            b[row] -= factor * b[col];
        }
    }
    std::vector<Vec3> x(n);
    for (std::size_t i = n; i-- > 0;) {
        Vec3 sum = b[i];
        for (std::size_t k = i + 1; k < n; ++k) sum -= a[i][k] * x[k];
        x[i] = sum / a[i][i];
    }
    return x;
}

bool SameWaypoints(const std::vector<SplinePath::Waypoint>& a, const std::vector<SplinePath::Waypoint>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].position != b[i].position || a[i].roll != b[i].roll) return false;
    }
    return true;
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
    std::vector<std::vector<float>> a(n, std::vector<float>(n, 0.0f));
    std::vector<Vec3> b(n);
    auto p = [this, n](std::size_t i) { return waypoints[i % n].position; };
    if (looped) {
        for (std::size_t i = 0; i < n; ++i) {
            a[i][(i + n - 1) % n] += 1.0f;
            a[i][i] += 4.0f;
            a[i][(i + 1) % n] += 1.0f;
            b[i] = 3.0f * (p(i + 1) - p(i + n - 1));
        }
    } else {
        a[0][0] = 2.0f;
        a[0][1] = 1.0f;
        b[0] = 3.0f * (p(1) - p(0));
        for (std::size_t i = 1; i + 1 < n; ++i) {
            a[i][i - 1] = 1.0f;
            a[i][i] = 4.0f;
            a[i][i + 1] = 1.0f;
            b[i] = 3.0f * (p(i + 1) - p(i - 1));
        }
        a[n - 1][n - 2] = 1.0f;
        a[n - 1][n - 1] = 2.0f;
        b[n - 1] = 3.0f * (p(n - 1) - p(n - 2));
    }
    std::vector<Vec3> d = Solve(std::move(a), std::move(b));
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

Vec3 SplinePath::EvaluateLocalTangent(float unit) const {
    float t = 0.0f;
    int index = 0;
    const Segment* s = Locate(unit, t, index);
    if (!s) return Vec3(0, 0, 1);
    float u = 1.0f - t;
    Vec3 derivative = 3.0f * u * u * (s->c0 - s->p0) + 6.0f * u * t * (s->c1 - s->c0) + 3.0f * t * t * (s->p1 - s->c1);
    Vec3 direction = Math::Normalized(derivative);
    return glm::dot(direction, direction) > 0.5f ? direction : Math::Normalized(s->p1 - s->p0);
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
    if (Locate(unit, t, index)) {
        const std::size_t n = waypoints.size();
        float from = waypoints[static_cast<std::size_t>(index)].roll;
        float to = waypoints[(static_cast<std::size_t>(index) + 1) % n].roll;
        roll = Math::LerpUnclamped(from, to, t);
    } else if (!waypoints.empty()) {
        roll = waypoints.front().roll;
    }
    Quat look = Math::LookRotation(EvaluateTangent(unit), Vec3(0, 1, 0));
    return glm::normalize(look * Math::AngleAxis(roll, Vec3(0, 0, 1)));
}

}  // namespace starlane
