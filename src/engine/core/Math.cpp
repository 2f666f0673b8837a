/*
 * Scalar, vector and rotation helpers on top of GLM. Angles are in degrees at the interface and
 * turned into radians just before GLM or the standard library needs them. Much of the code deals
 * with degenerate input and rounding: short vectors, equal ends and cosines slightly outside [-1,
 * 1] are caught before a division or an acos. Euler and EulerAngles must keep to the same rotation
 * order.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace starlane {

float Math::Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }

int Math::Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }

float Math::InverseLerp(float a, float b, float value) {
    // Avoids dividing by zero. Reversed ends work too: from 10 to 0, the value 2.5 gives -7.5 /
    // -10 = 0.75.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Math::MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself makes arrival exact, so callers can compare for equality. A
    // negative maxDelta moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Math::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // Past a half turn the other way is shorter: from 10 to 350 the difference 340 becomes -20. An
    // exact half turn stays +180.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Math::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The result is not wrapped: 358 toward 20 by 5 gives 363. On arrival the target is returned
    // as it was given.
    return MoveTowards(current, current + delta, maxDelta);
}

float Math::Repeat(float value, float length) {
    // floor, unlike truncation, wraps negative values upward: -30 with length 360 gives -30 + 360
    // = 330.
    float wrapped = value - std::floor(value / length) * length;
    // For a tiny negative value, rounding can make `wrapped` equal to length, which belongs at 0.
    return wrapped >= length ? 0.0f : Clamp(wrapped, 0.0f, length);
}

bool Math::Approximately(float a, float b) {
    // The tolerance grows with the larger value but never falls below 8e-6, so values near zero
    // can still match. Around 1000 it is about 0.001.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}

int Math::RoundToInt(float value) { return static_cast<int>(std::nearbyint(value)); }

float Math::SmoothDamp(float current, float target, float& velocity, float smoothSeconds, float deltaSeconds) {
    smoothSeconds = std::max(0.0001f, smoothSeconds);
    float omega = 2.0f / smoothSeconds;
    float x = omega * deltaSeconds;
    // Approximates exp(-x). For x >= 0 it stays within (0, 1], so a long frame cannot make the
    // motion blow up.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaSeconds;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never pass the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        // With result equal to target this is 0, so no leftover speed carries into the next call.
        velocity = (result - target) / std::max(deltaSeconds, 1e-6f);
    }
    return result;
}

Vec3 Math::MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    Vec3 delta = target - current;
    float distance = glm::length(delta);
    // The zero test matters when maxDistance is negative: it prevents a division by zero.
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta / distance * maxDistance;
}

Vec3 Math::ClampMagnitude(const Vec3& v, float maxLength) {
    float length = glm::length(v);
    if (length <= maxLength || length == 0.0f) return v;
    return v * (maxLength / length);
}

Vec3 Math::Normalized(const Vec3& v) {
    float length = glm::length(v);
    return length > Epsilon ? v / length : Vec3(0.0f);
}

float Math::Angle(const Vec3& from, const Vec3& to) {
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    float cosine = Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Rad2Deg;
}

Vec3 Math::ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    // Dividing by the squared length lets the normal have any length. With normal (0, 2, 0), v =
    // (1, 3, 0) loses 6 / 4 = 1.5 normals and becomes (1, 0, 0).
    float lengthSquared = glm::dot(planeNormal, planeNormal);
    if (lengthSquared < 1e-15f) return v;
    return v - planeNormal * (glm::dot(v, planeNormal) / lengthSquared);
}

Quat Math::AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * Deg2Rad, glm::normalize(axis));
}

Quat Math::Euler(const Vec3& degrees) {
    Quat qx = glm::angleAxis(degrees.x * Deg2Rad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(degrees.y * Deg2Rad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(degrees.z * Deg2Rad, Vec3(0, 0, 1));
    // Quaternion products apply from right to left, so z turns first. EulerAngles is derived for
    // this order; change both together.
    return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // Snaps values just under a full turn to 0, so rounding noise around zero does not read as
    // 359.9999.
    if (wrapped >= 360.0f - 1e-4f) wrapped = 0.0f;
    return wrapped;
}
}  // namespace

Vec3 Math::EulerAngles(const Quat& rotation) {
    // For R = Ry * Rx * Rz: m[1][2] = -sin x, m[0][2] = sin y cos x, m[2][2] = cos y cos x,
    // m[1][0] = cos x sin z, m[1][1] = cos x cos z (row, column).
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // GLM indexes the column first; this lets the formulas use row, column.
    auto at = [&m](int row, int column) { return m[column][row]; };
    float sinX = Clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Near 90 degrees of pitch cos x vanishes, and both atan2 calls would work on noise.
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: z and y turn about the same axis; put it all in y.
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return Vec3(Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg));
}

Quat Math::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 z = Normalized(forward);
    // Normalized gives length 1 or exactly zero, so 0.5 separates the two cleanly.
    if (glm::dot(z, z) < 0.5f) return Identity();
    Vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // Forward is parallel to up: pick any perpendicular right vector.
        x = glm::cross(std::fabs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), z);
    }
    x = glm::normalize(x);
    // Recomputing y from z and x keeps forward exact and treats `up` as a hint only.
    Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quat Math::Slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

float Math::Angle(const Quat& a, const Quat& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle: 0.7071 gives 45, doubled to 90.
    float dot = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(std::min(dot, 1.0f)) * 2.0f * Rad2Deg;
}

Quat Math::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Angle reports 0 for very small differences, so this both avoids the division and finishes
    // the turn exactly.
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Math::FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = Normalized(from);
    Vec3 b = Normalized(to);
    float dot = glm::dot(a, b);
    if (dot > 1.0f - 1e-6f) return Identity();
    // For opposite directions any perpendicular axis will do. The x axis is tried first, and y
    // when `a` lies along x.
    if (dot < -1.0f + 1e-6f) {
        Vec3 axis = glm::cross(Vec3(1, 0, 0), a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vec3(0, 1, 0), a);
        return glm::angleAxis(Pi, glm::normalize(axis));
    }
    return glm::rotation(a, b);
}

}  // namespace starlane
