// Math on GLM with the game's conventions.
//
// Space is left-handed with y up and z forward: a rotation of +90 degrees about y turns +z into
// +x. Euler angles are in degrees, applied z first, then x, then y, and read back in [0, 360).
// Moving toward a value by at most a step never overshoots; Lerp clamps its factor to [0, 1]
// (LerpUnclamped does not).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace starlane {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

class Math {
public:
    static constexpr float Pi = 3.14159265358979323846f;
    static constexpr float Deg2Rad = Pi / 180.0f;
    static constexpr float Rad2Deg = 180.0f / Pi;
    /// Smallest meaningful difference for comparisons of positions and directions.
    static constexpr float Epsilon = 1e-5f;

    // Scalars.
    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    /// a + (b - a) * t with t clamped to [0, 1].
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    /// current moved toward target by at most maxDelta; never overshoots.
    static float MoveTowards(float current, float target, float maxDelta);
    /// Shortest signed difference from current to target in degrees, in [-180, 180].
    static float DeltaAngle(float current, float target);
    /// Like MoveTowards for angles in degrees, taking the short way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    /// value wrapped into [0, length).
    static float Repeat(float value, float length);
    /// 1 for values >= 0, -1 otherwise.
    static float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
    /// Whether a and b differ by less than a small relative tolerance.
    static bool Approximately(float a, float b);
    /// Nearest integer, halves to the even neighbour.
    static int RoundToInt(float value);
    /// Eases current toward target like a critically damped spring (seconds, velocity in/out).
    static float SmoothDamp(float current, float target, float& velocity, float smoothSeconds, float deltaSeconds);

    // Vectors.
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
    static Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
    static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
    static float Distance(const Vec3& a, const Vec3& b) { return glm::length(b - a); }
    /// v scaled down to at most maxLength.
    static Vec3 ClampMagnitude(const Vec3& v, float maxLength);
    /// v scaled to length 1, or zero when it is too short to have a direction.
    static Vec3 Normalized(const Vec3& v);
    /// Unsigned angle between two directions in degrees, in [0, 180].
    static float Angle(const Vec3& from, const Vec3& to);
    static Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);

    // Rotations.
    /// Rotation from Euler angles in degrees (z first, then x, then y).
    static Quat Euler(const Vec3& degrees);
    static Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
    /// Euler angles in degrees of a rotation, each in [0, 360).
    static Vec3 EulerAngles(const Quat& rotation);
    /// Rotation of `degrees` about `axis` (any length but zero).
    static Quat AngleAxis(float degrees, const Vec3& axis);
    /// Rotation whose +z looks along forward and whose +y is as close to up as possible.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
    /// Spherical interpolation, t clamped to [0, 1].
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    /// Rotation from `from` toward `to` by at most maxDegrees.
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
    /// Angle between two rotations in degrees, in [0, 180].
    static float Angle(const Quat& a, const Quat& b);
    /// The shortest rotation turning direction `from` into direction `to`.
    static Quat FromToRotation(const Vec3& from, const Vec3& to);
    static Quat Identity() { return Quat(1, 0, 0, 0); }
};

}  // namespace starlane
