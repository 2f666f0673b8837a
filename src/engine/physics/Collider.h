// The shape of an object for physics: solid contacts, trigger volumes and queries.
//
// A collider moves with the nearest active, enabled Rigidbody on its object or a parent; with
// none it is static, and moving its object (the transform) moves it. The solid colliders of one
// body form its shape; its trigger colliders ride along with it.
//
// Traps:
// - Sizes are in the object's local units and follow its lossy scale (the absolute value per
//   axis; a sphere's radius takes the largest axis, a capsule's radius the larger of its two
//   cross axes).
// - Switching a collider off (SetEnabled(false), deactivating its object or a parent) ends its
//   contacts at once: each other side gets its exit hook from inside that call, and this
//   collider's object gets no further contact hooks. Queries stop finding it at once.
// - Destroying its object (or the collider) takes effect at once for queries and hooks; its
//   contacts end at the next physics step (the other sides get exit then), or at its removal at
//   the end of the frame when no step comes first.
// - Changes of size, centre or the trigger flag take effect at the next physics step or query.
// - Contact hooks go to the enabled components of the collider's object and, when the body sits
//   on another object, of the body's object.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/WorldShape.h"
#include "engine/scene/Component.h"

namespace starlane {

class PhysicsWorld;
class Rigidbody;
struct ColliderShape;
struct PhysicsObject;

class Collider : public Component {
public:
    ~Collider() override;

    /// Whether this is a trigger volume: it reports OnTrigger* hooks and pushes nothing.
    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool value);
    /// Centre of the shape in the object's local space (units, scaled with the object).
    const Vec3& Center() const { return center; }
    void SetCenter(const Vec3& value);

    /// The rigid body this collider moves with; null when it is static or not simulated.
    Rigidbody* AttachedRigidbody() const;
    /// The object's layer, 0..31, which query masks test.
    int Layer() const;
    /// The point of the collider nearest to `position` (world space); `position` itself when it
    /// lies inside (a triangle mesh has no inside: its nearest surface point).
    virtual Vec3 ClosestPoint(const Vec3& position) const = 0;
    /// Whether the collider takes part in physics now (enabled, its object active).
    bool IsSimulated() const { return physics != nullptr; }

    enum class SweepResult { Unsupported, Miss, Hit };
    /// Sweeps a sphere of `radius` from `origin` along the unit `direction` up to maxDistance
    /// against this collider alone, in closed form. Unsupported for shapes without one (queries
    /// then ask Bullet). A sweep whose start sphere already touches the collider is a miss.
    virtual SweepResult SweepSphere(const Vec3& origin, const Vec3& direction, float radius, float maxDistance,
                                    RaycastHit& hit) const;
    /// The shape where it stands now, for shapes that sweep in closed form (boxes and spheres);
    /// nothing for the others. Casts keep it until the collider moves.
    virtual std::optional<WorldShape> ShapeInWorld() const { return std::nullopt; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    /// Copies the settings; a copy starts outside the simulation.
    Collider(const Collider& other);

    /// Tells physics that the shape's dimensions changed; it is rebuilt at the next step or query.
    void ShapeChanged();
    /// Centre (world space), rotation and absolute lossy scale of the collider now.
    Vec3 WorldCenter() const;
    Vec3 AbsoluteScale() const;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    /// Bullet's shape for this collider at the object's lossy scale; null when there is nothing
    /// to collide with (an empty mesh).
    virtual std::unique_ptr<ColliderShape> MakeShape(const Vec3& scale) const = 0;
    /// Whether the shape may be part of a moving body (triangle meshes may not).
    virtual bool CanMove() const { return true; }

    bool isTrigger = false;
    Vec3 center{0.0f};

    // Physics bookkeeping, kept by PhysicsWorld; never copied.
    PhysicsWorld* physics = nullptr;  // set while simulated
    PhysicsObject* record = nullptr;  // where it is simulated; null until placed
    int child = -1;                   // its index in a body's compound shape
    std::uint32_t id = 0;             // unique per registration
    int contactCount = 0;             // contact entries that involve it
    bool pending = false;             // waiting to be placed at the next sync
    bool refused = false;             // could not join its body (a triangle mesh)
    Vec3 builtScale{1.0f};            // the lossy scale its shape was built for
    Vec3 builtLocalPosition{0.0f};    // its place in a body's compound
    Quat builtLocalRotation{1, 0, 0, 0};
};

}  // namespace starlane
