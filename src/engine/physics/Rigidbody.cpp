/*
 * Keeps a rigid body's settings, velocities, sleep state and waiting pushes, and hides from
 * callers whether the body is simulated. While the record has a Bullet body, velocity and sleep
 * calls go to that body; otherwise they use the component's own fields. Impulses and velocity
 * changes pass through the velocity setters at once, which mask frozen axes, while forces and
 * accelerations add up in sums for the next physics step. OnEnable hands the body to PhysicsWorld,
 * and OnDisable must take it out again before destruction.
 */
#include "engine/physics/Rigidbody.h"

#include <cassert>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace starlane {

namespace {
// Keeps the divisor of an impulse above zero when asserts are compiled out.
constexpr float SmallestMass = 1e-6f;

bool IsZero(const Vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
}  // namespace

// Reads velocities and sleep through the getters, because the source's own fields may be stale
// while Bullet holds its state. Waiting pushes and the links to physics are not copied.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      constraints(other.constraints),
      velocity(other.Velocity()),
      angularVelocity(other.AngularVelocity()),
      sleeping(other.IsSleeping()) {}

Rigidbody::~Rigidbody() { assert(!physics && "a rigid body is destroyed while simulated: OnDisable must run first"); }

void Rigidbody::SetMass(float value) {
    assert(value > 0.0f && "a mass must be above 0: use a kinematic body for something immovable");
    value = value < SmallestMass ? SmallestMass : value;
    // Compared after the clamp, so with asserts off a second SetMass(0) finds 1e-6 already stored
    // and changes nothing.
    if (mass == value) return;
    mass = value;
    if (physics) physics->BodySettingsChanged(*this);
}

void Rigidbody::SetDrag(float value) {
    assert(value >= 0.0f && "drag slows a body down: give a value >= 0");
    // A negative drag would speed the body up: with a step of 0.02, drag 2 scales velocity by 1 /
    // 1.04, but -2 would scale it by 1 / 0.96.
    drag = value < 0.0f ? 0.0f : value;
}

void Rigidbody::SetAngularDrag(float value) {
    assert(value >= 0.0f && "drag slows a body down: give a value >= 0");
    angularDrag = value < 0.0f ? 0.0f : value;
}

void Rigidbody::SetUseGravity(bool value) { useGravity = value; }

void Rigidbody::SetKinematic(bool value) {
    if (isKinematic == value) return;
    isKinematic = value;
    if (physics) physics->BodySettingsChanged(*this);
}

Vec3 Rigidbody::LinearFactor() const {
    return Vec3(HasAll(constraints, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                HasAll(constraints, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                HasAll(constraints, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f);
}

Vec3 Rigidbody::AngularFactor() const {
    return Vec3(HasAll(constraints, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                HasAll(constraints, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                HasAll(constraints, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f);
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints = value;
    const Vec3 linear = LinearFactor();
    const Vec3 angular = AngularFactor();
    if (btRigidBody* rb = record ? record->RigidBody() : nullptr) {
        rb->setLinearFactor(ToBullet(linear));
        rb->setAngularFactor(ToBullet(angular));
        // Bullet's factors limit later forces and impulses but leave the present velocity alone,
        // so a newly frozen axis must be cleared here.
        rb->setLinearVelocity(rb->getLinearVelocity() * ToBullet(linear));
        rb->setAngularVelocity(rb->getAngularVelocity() * ToBullet(angular));
    } else {
        velocity *= linear;
        angularVelocity *= angular;
    }
}

Vec3 Rigidbody::Velocity() const {
    if (btRigidBody* rb = record ? record->RigidBody() : nullptr) return FromBullet(rb->getLinearVelocity());
    return velocity;
}

void Rigidbody::SetVelocity(const Vec3& value) {
    // With Y frozen, (3, 4, 0) becomes (3, 0, 0).
    const Vec3 masked = value * LinearFactor();
    if (btRigidBody* rb = record ? record->RigidBody() : nullptr) {
        rb->setLinearVelocity(ToBullet(masked));
        // Setting a Bullet velocity does not wake the body by itself. A zero result, also one
        // zeroed by the mask, leaves a sleeping body asleep.
        if (!IsZero(masked)) rb->activate(true);
        return;
    }
    velocity = masked;
    if (!IsZero(masked)) sleeping = false;
}

Vec3 Rigidbody::AngularVelocity() const {
    if (btRigidBody* rb = record ? record->RigidBody() : nullptr) return FromBullet(rb->getAngularVelocity());
    return angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& value) {
    const Vec3 masked = value * AngularFactor();
    if (btRigidBody* rb = record ? record->RigidBody() : nullptr) {
        rb->setAngularVelocity(ToBullet(masked));
        if (!IsZero(masked)) rb->activate(true);
        return;
    }
    angularVelocity = masked;
    if (!IsZero(masked)) sleeping = false;
}

Vec3 Rigidbody::Position() const { return GetTransform().Position(); }

// Goes through the transform only; Bullet's pose follows at the next sync, before a step or query.
void Rigidbody::SetPosition(const Vec3& value) { GetTransform().SetPosition(value); }

Quat Rigidbody::Rotation() const { return GetTransform().Rotation(); }

void Rigidbody::SetRotation(const Quat& value) { GetTransform().SetRotation(value); }

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    // Returns before WakeUp, so a zero push does not disturb a sleeping body.
    if (isKinematic || IsZero(force)) return;
    switch (mode) {
        case ForceMode::Force:
            forceSum += force;
            break;
        case ForceMode::Acceleration:
            accelerationSum += force;
            break;
        case ForceMode::Impulse:
            // An impulse of 10 on a mass of 2 adds 5 units per second.
            SetVelocity(Velocity() + force / mass);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(Velocity() + force);
            break;
    }
    // Needed for the queued modes above, since a step applies forces to awake bodies only.
    WakeUp();
}

// The rotation is taken now: a queued force keeps this world direction even if the body turns
// before the step.
void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) { AddForce(Rotation() * force, mode); }

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (isKinematic || IsZero(torque)) return;
    // The inertia is known once physics has built the body.
    btRigidBody* rb = record && record->inWorld && !record->queuedForRebuild ? record->RigidBody() : nullptr;
    switch (mode) {
        case ForceMode::Force:
            torqueSum += torque;
            break;
        case ForceMode::Acceleration:
            angularAccelerationSum += torque;
            break;
        case ForceMode::Impulse:
            // A body queued for a rebuild counts as not ready too, so its impulse waits rather
            // than use the present tensor.
            if (rb) {
                SetAngularVelocity(AngularVelocity() + FromBullet(rb->getInvInertiaTensorWorld() * ToBullet(torque)));
            } else {
                angularImpulseSum += torque;
            }
            break;
        case ForceMode::VelocityChange:
            // Needs no inertia, so it applies at once in or out of the simulation.
            SetAngularVelocity(AngularVelocity() + torque);
            break;
    }
    WakeUp();
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) { AddTorque(Rotation() * torque, mode); }

void Rigidbody::AddExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (isKinematic) return;
    const Vec3 position = Position();
    // The nearest point of the body's solid colliders, else of its triggers, else its position.
    Vec3 nearest = position;
    bool foundSolid = false;
    bool foundAny = false;
    float best = 0.0f;
    for (Collider* collider : GetGameObject().GetComponentsInChildren<Collider>()) {
        // The search also reaches colliders that belong to another body further down; those must
        // not count.
        if (!collider->IsSimulated() || collider->AttachedRigidbody() != this) continue;
        const bool solid = !collider->IsTrigger();
        if (foundSolid && !solid) continue;
        const Vec3 point = collider->ClosestPoint(center);
        const float distance = glm::length(point - center);
        // The first solid replaces a trigger even when farther: after a trigger at 1, a solid at 3
        // wins, then a solid at 2, and later triggers are skipped.
        if (!foundAny || (solid && !foundSolid) || distance < best) {
            nearest = point;
            best = distance;
        }
        foundAny = true;
        foundSolid = foundSolid || solid;
    }
    const float distance = glm::length(nearest - center);
    if (radius > 0.0f && distance > radius) return;
    // With radius 10 and distance 4 the share is 0.6, so a force of 100 pushes with 60. At exactly
    // the radius the share is 0 and the body is not even woken.
    const float share = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // Lowering the origin tilts the push upwards without changing its strength: from a centre at
    // zero to (3, 0, 0), a modifier of 4 gives the direction (0.6, 0.8, 0).
    const Vec3 origin = center - Vec3(0.0f, upwardsModifier, 0.0f);
    Vec3 direction = Math::Normalized(nearest - origin);
    if (IsZero(direction)) direction = Math::Normalized(position - origin);
    if (IsZero(direction)) return;  // the centre is the body's own position: no way to push
    AddForce(direction * (force * share), mode);
}

void Rigidbody::Sleep() {
    // Cleared before the branches, or a push queued earlier would act once the body wakes.
    forceSum = accelerationSum = torqueSum = angularAccelerationSum = angularImpulseSum = Vec3(0.0f);
    if (btRigidBody* rb = record ? record->RigidBody() : nullptr) {
        if (isKinematic) return;  // kinematic bodies stay awake so that they can push
        // Velocities left in place would carry the body on when it wakes.
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->setActivationState(ISLAND_SLEEPING);
        return;
    }
    velocity = angularVelocity = Vec3(0.0f);
    sleeping = !isKinematic;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* rb = record ? record->RigidBody() : nullptr) {
        // Forced activation also restarts Bullet's countdown to sleep.
        rb->activate(true);
        return;
    }
    sleeping = false;
}

bool Rigidbody::IsSleeping() const {
    // A body that Bullet merely wants to deactivate still counts as awake.
    if (btRigidBody* rb = record ? record->RigidBody() : nullptr) return rb->getActivationState() == ISLAND_SLEEPING;
    return sleeping;
}

void Rigidbody::OnEnable() { GetWorld().GetSystem<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisable() {
    // Does nothing when the body was never registered.
    if (physics) physics->RemoveBody(*this);
}

}  // namespace starlane
