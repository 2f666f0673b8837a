/*
 * Links a collider component to the PhysicsWorld: enabling registers it, disabling removes it, and
 * changes in between are reported to the world. The `physics` pointer tells whether it is
 * registered, and the methods that need the world test it first.
 */
#include "engine/physics/Collider.h"

#include <cassert>
#include <cmath>

#include "engine/physics/PhysicsObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace starlane {

// Only the settings are copied; the bookkeeping fields take their defaults, so two colliders never
// share a record.
Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger), center(other.center) {}

Collider::~Collider() { assert(!physics && "a collider is destroyed while simulated: OnDisable must run first"); }

void Collider::SetTrigger(bool value) {
    if (isTrigger == value) return;
    isTrigger = value;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& value) {
    if (center == value) return;
    center = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Outside the simulation there is no built shape to renew, so nothing is reported.
    if (physics) physics->ColliderShapeChanged(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (!physics) return nullptr;
    // The record is trusted only once the collider is placed; while it waits, the world looks up
    // the owner instead.
    if (record && !pending) return record->body;
    return physics->FindOwner(*this);
}

int Collider::Layer() const { return GetGameObject().Layer(); }

Vec3 Collider::WorldCenter() const { return GetTransform().TransformPoint(center); }

Vec3 Collider::AbsoluteScale() const { return glm::abs(GetTransform().LossyScale()); }

void Collider::OnEnable() { GetWorld().GetSystem<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
    if (physics) physics->RemoveCollider(*this);
}

}  // namespace starlane

namespace starlane {

Collider::SweepResult Collider::SweepSphere(const Vec3& origin, const Vec3& direction, float radius, float maxDistance,
                                            RaycastHit& hit) const {
    (void)origin;
    (void)direction;
    (void)radius;
    (void)maxDistance;
    (void)hit;
    // The fallback for shapes without a closed form; `hit` is left unwritten.
    return SweepResult::Unsupported;
}

}  // namespace starlane
