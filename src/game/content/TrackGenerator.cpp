#include "game/content/TrackGenerator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "game/core/Tags.h"
#include "game/race/SpaceArea.h"

namespace starlane {

namespace {

// A natural cubic spline through values at u = 0, 1, ..., n - 1 (the curve SplinePath draws
// through waypoints of equal z steps), held flat outside that range.
class NaturalSpline {
public:
    explicit NaturalSpline(std::vector<float> knots) : values(std::move(knots)), moments(values.size(), 0.0f) {
        const std::size_t n = values.size();
        if (n < 3) return;
        // Tridiagonal system M[i-1] + 4 M[i] + M[i+1] = 6 (v[i+1] - 2 v[i] + v[i-1]), M[0] = M[n-1] = 0.
        std::vector<float> diagonal(n, 4.0f), right(n, 0.0f);
        for (std::size_t i = 1; i + 1 < n; ++i) right[i] = 6.0f * (values[i + 1] - 2.0f * values[i] + values[i - 1]);
        for (std::size_t i = 2; i + 1 < n; ++i) {
            const float factor = 1.0f / diagonal[i - 1];
            diagonal[i] -= factor;
            right[i] -= factor * right[i - 1];
        }
        for (std::size_t i = n - 2; i >= 1; --i) moments[i] = (right[i] - moments[i + 1]) / diagonal[i];
    }
    float At(float u) const {
        const float last = static_cast<float>(values.size() - 1);
        if (u <= 0.0f) return values.front();
        if (u >= last) return values.back();
        const std::size_t i = std::min(static_cast<std::size_t>(u), values.size() - 2);
        const float t = u - static_cast<float>(i);
        const float s = 1.0f - t;
        return s * values[i] + t * values[i + 1] +
               ((s * s * s - s) * moments[i] + (t * t * t - t) * moments[i + 1]) / 6.0f;
    }

private:
    std::vector<float> values;
    std::vector<float> moments;
};

// Offsets at the waypoints: keys every few gates, alternating sides, eased between; both boost
// gates are keys far out, so that reaching them takes steering.
std::vector<float> Swing(Random& random, int waypoints, float swing, float maxSlope, bool boostKeys) {
    std::vector<int> keys = {0, 2};
    while (keys.back() < waypoints - 3) {
        int next = keys.back() + random.Range(4, 9);
        if (boostKeys) {
            for (int boost : {SpaceArea::FirstBoostWaypoint, SpaceArea::SecondBoostWaypoint}) {
                if (keys.back() < boost && next > boost) next = boost;
            }
        }
        keys.push_back(std::min(next, waypoints - 3));
    }
    keys.push_back(waypoints - 1);
    std::vector<float> at(keys.size(), 0.0f);
    float side = random.Value() < 0.5f ? -1.0f : 1.0f;
    for (std::size_t k = 2; k + 1 < keys.size(); ++k) {
        const bool boost =
            boostKeys && (keys[k] == SpaceArea::FirstBoostWaypoint || keys[k] == SpaceArea::SecondBoostWaypoint);
        // Mostly a turn to the other side; a boost gate stays on the side the path is on, so it
        // can lie far out.
        if (boost && at[k - 1] != 0.0f) {
            side = at[k - 1] < 0.0f ? -1.0f : 1.0f;
        } else if (random.Value() < 0.8f) {
            side = -side;
        }
        at[k] = side * swing * (boost ? random.Range(0.85f, 1.0f) : random.Range(0.45f, 1.0f));
        // An eased step of d over g gates is steepest at pi d / (2 g GateSpacing): keep it inside
        // the slope limit, with room for the spline's own swing.
        const float reach =
            0.8f * maxSlope * 2.0f * static_cast<float>(keys[k] - keys[k - 1]) * TrackGenerator::GateSpacing / Math::Pi;
        at[k] = std::clamp(at[k], at[k - 1] - reach, at[k - 1] + reach);
    }
    std::vector<float> values(static_cast<std::size_t>(waypoints), 0.0f);
    for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
        for (int i = keys[k]; i <= keys[k + 1]; ++i) {
            const float t = static_cast<float>(i - keys[k]) / static_cast<float>(keys[k + 1] - keys[k]);
            values[static_cast<std::size_t>(i)] = at[k] + (at[k + 1] - at[k]) * (0.5f - 0.5f * std::cos(t * Math::Pi));
        }
    }
    return values;
}

// Scales the offsets down until the spline through them is nowhere steeper than `maxSlope`.
NaturalSpline Limited(std::vector<float> values, float maxSlope) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        NaturalSpline spline(values);
        float steepest = 0.0f;
        const float last = static_cast<float>(values.size() - 1);
        for (float u = 0.0f; u < last; u += 0.05f) {
            steepest = std::max(steepest,
                                std::fabs(spline.At(u + 0.05f) - spline.At(u)) / (0.05f * TrackGenerator::GateSpacing));
        }
        if (steepest <= maxSlope) return spline;
        for (float& v : values) v *= 0.97f * maxSlope / steepest;
    }
    return NaturalSpline(values);
}

// One slab of a wall whose inner face runs from `a` to `b`.
struct Face {
    Vec3 a, b;
};

float Degrees(float radians) { return radians * Math::Rad2Deg; }

Vec3 Rounded(const Vec3& v) {
    auto r = [](float x) { return std::round(x * 1000.0f) / 1000.0f; };
    return Vec3(r(v.x), r(v.y), r(v.z));
}

}  // namespace

LevelData TrackGenerator::Generate(const TrackStyle& style, std::uint64_t seed) {
    Random random(seed);
    LevelData level;
    level.name = style.name;
    level.trainingMode = style.training;
    level.theme = style.theme;

    const int gates = std::max(25, static_cast<int>(std::lround(style.length / GateSpacing)));
    const int waypoints = gates + 1;
    const NaturalSpline x = Limited(Swing(random, waypoints, style.swingX, style.maxSlopeX, true), style.maxSlopeX);
    const NaturalSpline y = Limited(Swing(random, waypoints, style.swingY, style.maxSlopeY, false), style.maxSlopeY);
    auto centre = [&](float z) { return Vec2(x.At(z / GateSpacing), y.At(z / GateSpacing)); };
    for (int i = 0; i < waypoints; ++i) {
        const float z = GateSpacing * static_cast<float>(i);
        const float slope =
            (x.At(static_cast<float>(i) + 0.05f) - x.At(static_cast<float>(i) - 0.05f)) / (0.1f * GateSpacing);
        // Gates bank a little into the turn, as a pilot would.
        const float roll = std::round(std::clamp(-60.0f * slope, -15.0f, 15.0f) * 100.0f) / 100.0f;
        const Vec2 c = centre(z);
        level.waypoints.push_back({Rounded(Vec3(c.x, c.y, z)), roll});
    }
    const float finishZ = GateSpacing * static_cast<float>(gates);
    for (int row = 0; row < 2; ++row) {
        for (int column = -1; column <= 1; ++column) {
            level.startPositions.push_back(Vec3(10.0f * static_cast<float>(column), row == 0 ? 2.0f : -2.0f,
                                                -45.0f - 25.0f * static_cast<float>(row)));
        }
    }

    // The corridor: rotated slabs along the path, every slab's inner side a surface face.
    const float w = style.width / 2.0f;
    const float h = style.height / 2.0f;
    const float t = WallThickness;
    const float z0 = -LeadIn;
    const float z1 = finishZ + RunOut;
    const std::string right = style.training ? Tags::Rigth : Tags::Right;
    auto addSlab = [&level](const std::string& tag, const Vec3& centrePoint, const Vec3& size, const Vec3& rotation,
                            const Vec3& face) {
        LevelData::Wall wall;
        wall.tag = tag;
        wall.center = Rounded(centrePoint);
        wall.size = Rounded(size);
        wall.rotation = Rounded(rotation);
        wall.face = face;
        level.walls.push_back(wall);
    };
    // Slabs overlap their neighbours by this much, so no gap opens at a turn.
    constexpr float Overlap = 2.0f;
    for (float za = z0; style.corridor && za < z1 - 0.5f; za += SideSlabLength) {
        const float zb = std::min(z1, za + SideSlabLength);
        const Vec2 ca = centre(za);
        const Vec2 cb = centre(zb);
        const float dz = zb - za;
        const float dx = cb.x - ca.x;
        const float angle = std::atan2(dx, dz);
        const float chord = std::sqrt(dx * dx + dz * dz);
        const Vec3 across(std::cos(angle), 0.0f, -std::sin(angle));  // the slab's local +x
        const float midY = (ca.y + cb.y) / 2.0f;
        const float tall = style.height + 2.0f * t + std::fabs(cb.y - ca.y) + 10.0f;
        const Vec3 mid((ca.x + cb.x) / 2.0f, midY, (za + zb) / 2.0f);
        const Vec3 size(t, tall, chord + Overlap);
        addSlab(Tags::Left, mid - across * (w + t / 2.0f), size, Vec3(0.0f, Degrees(angle), 0.0f), Vec3(1, 0, 0));
        addSlab(right, mid + across * (w + t / 2.0f), size, Vec3(0.0f, Degrees(angle), 0.0f), Vec3(-1, 0, 0));
    }
    for (float za = z0; style.corridor && za < z1 - 0.5f; za += FloorSlabLength) {
        const float zb = std::min(z1, za + FloorSlabLength);
        const Vec2 ca = centre(za);
        const Vec2 cb = centre(zb);
        const float dz = zb - za;
        const float dy = cb.y - ca.y;
        const float angle = -std::atan2(dy, dz);  // about x: +z tips down for a positive angle
        const float chord = std::sqrt(dy * dy + dz * dz);
        const Vec3 up(0.0f, std::cos(angle), std::sin(angle));  // the slab's local +y
        float lowX = std::min(ca.x, cb.x);
        float highX = std::max(ca.x, cb.x);
        for (float z = za; z <= zb; z += 10.0f) {
            lowX = std::min(lowX, centre(z).x);
            highX = std::max(highX, centre(z).x);
        }
        const Vec3 mid((lowX + highX) / 2.0f, (ca.y + cb.y) / 2.0f, (za + zb) / 2.0f);
        const Vec3 size(style.width + 2.0f * t + (highX - lowX) + 10.0f, t, chord + Overlap);
        addSlab(Tags::Down, mid - up * (h + t / 2.0f), size, Vec3(Degrees(angle), 0.0f, 0.0f), Vec3(0, 1, 0));
        addSlab(Tags::Bottom, mid + up * (h + t / 2.0f), size, Vec3(Degrees(angle), 0.0f, 0.0f), Vec3(0, -1, 0));
    }
    // The two ends: silent surfaces across the corridor.
    const Vec3 cap(style.width + 4.0f * t + 2.0f * style.swingX, style.height + 4.0f * t + 2.0f * style.swingY, t);
    for (float z : {z0 - t / 2.0f, z1 + t / 2.0f}) {
        const Vec2 c = centre(z);
        LevelData::Wall wall;
        wall.tag = Tags::Bottom;
        wall.center = Rounded(Vec3(c.x, c.y, z));
        wall.size = Rounded(cap);
        level.walls.push_back(wall);
    }

    level.checkpointSize = Vec3(std::min(40.0f, style.width - 10.0f), std::min(30.0f, style.height - 8.0f), 2.0f);
    level.boostSize = Vec3(16.0f, 12.0f, 2.0f);
    level.finishSize = Vec3(style.width - 2.0f, style.height - 2.0f, 2.0f);

    // Rocks on the lines of ships with no input, one line per column of the grid: such a ship
    // flies straight on until a wall turns it, then slides along that wall. A rock stands on such
    // a line only where it is well clear of the racing line, so steering past it costs nothing.
    constexpr float ShipHalfWidth = 3.0f;
    constexpr float RockSpacing = 150.0f;
    const int wanted = static_cast<int>(std::lround(style.rocksPer1000 * style.length / 1000.0f));
    std::vector<std::vector<Vec3>> lines;
    for (float column : {-10.0f, 0.0f, 10.0f}) {
        std::vector<Vec3> spots;
        Vec2 idle(column, 0.0f);
        for (float z = 0.0f; z < finishZ - 200.0f; z += 10.0f) {
            const Vec2 c = centre(z);
            idle = glm::clamp(idle, Vec2(c.x - w + ShipHalfWidth + 1.0f, c.y - h + 2.0f),
                              Vec2(c.x + w - ShipHalfWidth - 1.0f, c.y + h - 2.0f));
            const float clearance = std::fabs(idle.x - c.x) - style.rockMax - ShipHalfWidth;
            if (z >= 300.0f && clearance >= 8.0f) spots.push_back(Vec3(idle, z));
        }
        lines.push_back(std::move(spots));
    }
    std::vector<float> taken;
    for (int placed = 0, attempt = 0; placed < wanted && attempt < 20 * wanted; ++attempt) {
        const std::vector<Vec3>& spots = lines[static_cast<std::size_t>(placed % 3)];
        if (spots.empty()) continue;
        const Vec3& spot = spots[static_cast<std::size_t>(random.Range(0, static_cast<int>(spots.size())))];
        const bool crowded =
            std::any_of(taken.begin(), taken.end(), [&spot](float z) { return std::fabs(z - spot.z) < RockSpacing; });
        if (crowded) continue;
        const float radius = random.Range(style.rockMin, style.rockMax);
        level.obstacles.push_back({Rounded(spot), std::round(radius * 100.0f) / 100.0f});
        taken.push_back(spot.z);
        ++placed;
    }
    std::sort(level.obstacles.begin(), level.obstacles.end(),
              [](const LevelData::Obstacle& a, const LevelData::Obstacle& b) { return a.position.z < b.position.z; });
    return level;
}

}  // namespace starlane
