// A body moved by physics: mass, drag, gravity, forces, velocities, constraints and sleep.
//
// Its shape is made of the colliders on its object and its children (down to the next
// Rigidbody); without any it still moves but touches nothing. It takes part in physics while it
// is enabled and its object active; meanwhile its settings and velocities stay in the component.
//
// Traps:
// - Velocities are in world space, units per second; angular velocity is in radians per second.
// - Force and Acceleration act at the next physics step, scaled by the step (Force also divided
//   by the mass); Impulse (divided by the mass) and VelocityChange change the velocity at once.
//   Any non-zero push wakes the body. A kinematic body ignores forces.
// - Drag: at every step, after forces and gravity, velocity *= 1 / (1 + drag * step); the
//   angular velocity likewise with the angular drag.
// - Constraints freeze world axes: a frozen axis keeps a zero velocity, also against
//   SetVelocity, forces and contacts. Setting the transform still moves it.
// - Moving the transform (or SetPosition, SetRotation) teleports the body and wakes it; its
//   velocity is kept. The physics step writes the body's placement back to the transform.
// - The centre of mass is the object's origin; the inertia comes from the colliders' shapes
//   (a box around them when there are several).
// - A body slower than 0.1 units/s and 0.1 rad/s for 2 s falls asleep; it wakes on a push, a
//   contact with a moving body, or a move of its transform.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace starlane {

class PhysicsWorld;
struct PhysicsObject;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Axes a body may not move along or turn about (world axes); combine with |.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
/// Whether every axis of `flags` is frozen in `constraints`.
constexpr bool HasAll(RigidbodyConstraints constraints, RigidbodyConstraints flags) {
    return (constraints & flags) == flags;
}

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    /// Copies the settings and velocities; a copy starts outside the simulation.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    // Settings.
    /// Mass (> 0; a smaller value asserts and is raised to 1e-6).
    float Mass() const { return mass; }
    void SetMass(float value);
    /// Linear drag per second (>= 0); see the drag rule above.
    float Drag() const { return drag; }
    void SetDrag(float value);
    /// Angular drag per second (>= 0).
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    /// Whether the world's gravity pulls the body.
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    /// A kinematic body is moved only by its transform; it pushes dynamic bodies and ignores forces.
    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool value);
    /// Frozen axes; may change at any time (frozen axes lose their velocity at once).
    RigidbodyConstraints Constraints() const { return constraints; }
    void SetConstraints(RigidbodyConstraints value);

    // Motion.
    /// World velocity (units per second).
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& value);
    /// World angular velocity (radians per second).
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& value);
    /// The body's placement: its transform's world position and rotation.
    Vec3 Position() const;
    void SetPosition(const Vec3& value);
    Quat Rotation() const;
    void SetRotation(const Quat& value);

    // Pushes.
    /// A force in world space (see the modes above).
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// A force in the body's own axes.
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// A torque in world space; the modes act on the angular velocity, Force and Impulse through
    /// the inertia.
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// A torque in the body's own axes.
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// A push away from `center`: force x (1 - d / radius) with d the distance from the centre to
    /// the nearest point of the body's colliders (its position without colliders); nothing when
    /// d > radius; the full force when radius is 0. It acts along the direction from the centre
    /// moved down by `upwardsModifier` to that point (from there to the body's position when they
    /// coincide), through the centre of mass (no turn).
    void AddExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Sleep.
    /// Stops the body and lets it rest until something wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // The linear or angular factor per axis: 0 for a frozen axis, else 1.
    Vec3 LinearFactor() const;
    Vec3 AngularFactor() const;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    // Velocities and sleep while outside the simulation (inside, Bullet keeps them).
    Vec3 velocity{0.0f};
    Vec3 angularVelocity{0.0f};
    bool sleeping = false;

    // Pushes waiting for the next step.
    Vec3 forceSum{0.0f};
    Vec3 accelerationSum{0.0f};
    Vec3 torqueSum{0.0f};
    Vec3 angularAccelerationSum{0.0f};
    Vec3 angularImpulseSum{0.0f};  // waits for the inertia while outside the simulation

    PhysicsWorld* physics = nullptr;  // set while simulated
    PhysicsObject* record = nullptr;
};

}  // namespace starlane
