// Internal to engine/physics; promises nothing to other modules.
//
// One Bullet collision object and the colliders it stands for:
// - Static: one collider without a rigid body, placed where its transform is;
// - Body: a Rigidbody (a btRigidBody) whose shape holds its solid colliders, directly when it
//   has one collider on its own object at its origin, else as the children of a compound;
// - Follower: one trigger collider of a Rigidbody, moved with the body (a trigger inside the
//   body's compound would push like a solid part).
// The Bullet object's user pointer points back here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace starlane {

class Collider;
class Rigidbody;
class Transform;

inline btVector3 ToBullet(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBullet(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBullet(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBullet(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBullet(const Vec3& position, const Quat& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

/// A Bullet shape with the data it points into (a triangle mesh's arrays).
struct ColliderShape {
    std::vector<btScalar> vertices;  // declared before the shape: it must outlive it
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btCollisionShape> shape;
    /// A surface piece (BoxCollider::SurfaceFace): contacts push only along surfaceNormal, out of
    /// the plane dot(surfaceNormal, p) = surfaceOffset; both in the shape's own frame.
    bool surface = false;
    btVector3 surfaceNormal{0, 0, 0};
    btScalar surfaceOffset = 0;
};

struct PhysicsObject {
    enum class Kind { Static, Body, Follower };

    explicit PhysicsObject(Kind objectKind) : kind(objectKind) {}
    PhysicsObject(const PhysicsObject&) = delete;
    PhysicsObject& operator=(const PhysicsObject&) = delete;
    ~PhysicsObject();

    /// The collider behind a contact point or a query hit on this object; `part` is the child
    /// index Bullet reports for compound shapes. Null for a part removed since the last sync.
    Collider* ColliderAt(int part) const {
        if (!compound) return colliders.empty() ? nullptr : colliders.front();
        if (part < 0 || static_cast<std::size_t>(part) >= colliders.size()) return nullptr;
        return colliders[static_cast<std::size_t>(part)];
    }
    btRigidBody* RigidBody() const { return kind == Kind::Body ? static_cast<btRigidBody*>(object.get()) : nullptr; }
    /// A body that Bullet moves (not kinematic).
    bool IsDynamic() const;

    Kind kind;
    Rigidbody* body = nullptr;              // Body and Follower
    Transform* transform = nullptr;         // Static and Follower: its collider's (looked at every step)
    std::vector<Collider*> colliders;       // Body: its solid colliders by compound index (null: removed)
    std::vector<PhysicsObject*> followers;  // Body: its trigger colliders
    std::vector<Collider*> refused;         // Body: colliders that cannot move with it
    std::vector<std::unique_ptr<ColliderShape>> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> emptyShape;
    std::unique_ptr<btCollisionObject> object;    // a btRigidBody for a Body
    std::size_t index = 0;                        // in PhysicsWorld::objects
    std::uint32_t sweepSlot = ~std::uint32_t{0};  // its entry in the SweepIndex, if it has one
    bool inWorld = false;
    bool touchesNothing = false;  // no shape to collide with
    bool hasTrigger = false;      // Static and Follower: the collider is a trigger
    bool kinematic = false;       // Body: built as a kinematic body
    bool queuedForRebuild = false;
    bool movedThisStep = false;  // Body: awake when the step began
    Vec3 velocityBeforeStep{0.0f};
};

}  // namespace starlane
