// The physics of one world, over Bullet: rigid bodies, colliders, contacts and queries.
//
// Get it with world.GetSystem<PhysicsWorld>(); colliders and rigid bodies register themselves
// when they are enabled. Each engine fixed step runs one physics step of Time::FixedStepSeconds,
// after the FixedUpdate hooks:
//  1. moved transforms and changed colliders are brought into Bullet (static and kinematic
//     colliders follow their transforms; a dynamic body whose transform was set is teleported,
//     keeping its velocity);
//  2. forces, gravity and drag change the velocities of the awake dynamic bodies;
//  3. one Bullet step (no substeps);
//  4. dynamic bodies write their placement back to their transforms;
//  5. trigger and collision hooks run: enter once when a contact starts, stay at every step while
//     it lasts, exit when it ends. A contact needs a rigid body on at least one side; a
//     kinematic body touches static and kinematic colliders only through triggers.
//
// Contents:
//  - Settings: gravity.
//  - Queries: OverlapSphere, Raycast, RaycastAll, SphereCast, SphereCastFan, SphereCastAll.
//
// Traps:
// - Queries see the world as it is now: they first bring moved transforms into Bullet, so an
//   object moved earlier in the same step is found.
// - A ray or sphere cast ignores colliders that contain its start (the ray's origin, or any part
//   of the start sphere), so a cast from inside a body does not hit that body.
// - Queries skip colliders whose object (or a parent) is to be destroyed at the end of the frame.
// - Returned Collider pointers are valid until the end of the frame at least.
// - Hooks go to enabled components only, each side in turn; a side hears an exit only after it
//   heard the enter. A switched-off collider's contacts end at once (see Collider.h).
// - Hooks may destroy or deactivate objects, switch colliders off, add forces and query while
//   events are delivered: a contact that ended meanwhile gets no further enter or stay.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/WorldSystem.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace starlane {

class Collider;
class ContactTracker;
struct PairFilter;
class Rigidbody;
class SweepIndex;
class Transform;
struct PhysicsObject;

/// A set of layers: bit n stands for layer n.
using LayerMask = std::uint32_t;
constexpr LayerMask AllLayers = 0xffffffffu;
/// The mask of one layer in [0, 31].
constexpr LayerMask LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

/// Whether queries find trigger colliders.
enum class QueryTriggers { Ignore, Collide };

class PhysicsWorld final : public WorldSystem {
public:
    /// Shapes nearer than this count as touching (units): Bullet's contact distance, within which
    /// its solver already acts, so a contact is reported from the step it starts pushing.
    static constexpr float ContactOffset = 0.02f;
    /// A body slower than both, for 2 s, falls asleep (units per second, radians per second).
    static constexpr float SleepLinearSpeed = 0.1f;
    static constexpr float SleepAngularSpeed = 0.1f;
    /// How far a cast reaches when no distance is given (units).
    static constexpr float MaxQueryDistance = 100000.0f;

    explicit PhysicsWorld(World& owner);
    ~PhysicsWorld() override;

    /// After the agents' decisions (SystemOrder::Physics).
    int Order() const override { return SystemOrder::Physics; }
    /// One physics step with its contact hooks; the world calls it.
    void FixedStep() override;

    /// Gravity (units per second squared); (0, -9.81, 0) unless set.
    const Vec3& Gravity() const { return gravity; }
    void SetGravity(const Vec3& value) { gravity = value; }

    // Queries. Each takes a layer mask (which collider layers count) and whether triggers count.
    /// Every collider that touches or lies inside the sphere.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask = AllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);
    /// The same into `found` (cleared first), so that a caller can keep one buffer across frames.
    void OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& found, LayerMask mask = AllLayers,
                       QueryTriggers triggers = QueryTriggers::Collide);
    /// The nearest hit of a ray from `origin` along `direction` (any length but zero) within
    /// maxDistance, or nothing.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = MaxQueryDistance,
                                      LayerMask mask = AllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    /// Every collider the ray meets (its nearest point each), nearest first.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = MaxQueryDistance,
                                       LayerMask mask = AllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    /// The nearest hit of a sphere of `radius` (> 0) swept from `origin` along `direction`.
    std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance = MaxQueryDistance, LayerMask mask = AllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);
    /// SphereCast along each of `directions` from one origin, into hits[i] (the same length as
    /// directions), bit for bit what one SphereCast per ray gives; cheaper for a sensor's fan of rays.
    void SphereCastFan(const Vec3& origin, float radius, std::span<const Vec3> directions, float maxDistance,
                       std::span<std::optional<RaycastHit>> hits, LayerMask mask = AllLayers,
                       QueryTriggers triggers = QueryTriggers::Collide);
    /// Every collider the swept sphere meets, nearest first.
    std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                          float maxDistance = MaxQueryDistance, LayerMask mask = AllLayers,
                                          QueryTriggers triggers = QueryTriggers::Collide);

    /// Brings moved transforms and changed colliders into Bullet now (steps and queries do it
    /// themselves; cheap when nothing changed).
    void SyncTransforms();

    /// Bullet objects in the simulation: rigid bodies, and static or trigger colliders of their own.
    int ObjectCount() const { return static_cast<int>(objects.size()); }

    /// Whether SphereCast may answer from the world's own index of box and sphere shapes (on
    /// unless set); off, every cast walks Bullet's broadphase. Both give the same hits, bit for
    /// bit; the index is faster. The switch is there to compare them.
    bool UsesSweepIndex() const { return useSweepIndex; }
    void SetUsesSweepIndex(bool value) { useSweepIndex = value; }
    /// One step of Bullet's simulation alone: no transforms brought in, no forces, nothing written
    /// back, no hooks. The floor benchmarks measure a whole step against; bodies move on inside
    /// Bullet only (the next FixedStep writes their poses back).
    void StepBulletAlone();
    /// How many sphere casts the index has answered (the others walked Bullet's broadphase).
    std::uint64_t IndexedCasts() const { return indexedCasts; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class ContactTracker;

    // Registration, from the components' OnEnable and OnDisable.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void ColliderShapeChanged(Collider& collider);
    void BodySettingsChanged(Rigidbody& body);

    // Placing colliders in Bullet.
    void ProcessStructure();
    void Place(Collider& collider);
    void Detach(Collider& collider);
    void MarkPending(Collider& collider);
    void RebuildBody(PhysicsObject& object);
    void RebuildSingle(PhysicsObject& object);
    Rigidbody* FindOwner(const Collider& collider) const;
    void ApplyBodySettings(PhysicsObject& object);
    PhysicsObject& AddObject(std::unique_ptr<PhysicsObject> object);
    void DeleteObject(PhysicsObject& object);
    void Watch(PhysicsObject& record);
    void Unwatch(PhysicsObject& record);

    // Stepping.
    void SyncChangedTransforms();
    void IntegrateForces(float stepSeconds);
    void WriteBack();
    void PrepareQuery();

    Vec3 gravity{0.0f, -9.81f, 0.0f};
    // Scratch of OverlapSphere (no callback runs while it is filled and read).
    std::vector<const PhysicsObject*> overlapCandidates;
    // Scratch of SphereCastFan: the rays' unit directions, and which of them the index answered.
    std::vector<Vec3> fanUnits;
    std::vector<std::uint8_t> fanAnswered;

    std::unique_ptr<btCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::unique_ptr<PairFilter> pairFilter;
    std::unique_ptr<ContactTracker> contacts;
    std::unique_ptr<SweepIndex> sweeps;

    std::vector<std::unique_ptr<PhysicsObject>> objects;  // each knows its index
    std::vector<Collider*> pendingColliders;
    std::vector<PhysicsObject*> bodiesToRebuild;
    std::vector<Transform*> consumedTransforms;  // scratch of SyncChangedTransforms
    // Static and follower records by their collider's transform, which reports its changes into
    // reportedChanges; SyncChangedTransforms looks at those records and every body, not at all.
    std::unordered_map<const Transform*, std::vector<PhysicsObject*>> watchers;
    std::vector<Transform*> reportedChanges;  // may hold transforms destroyed since: never read
    std::vector<PhysicsObject*> bodyRecords;  // in the order of `objects` unless bodyOrderStale
    bool bodyOrderStale = false;
    std::vector<PhysicsObject*> syncCandidates;  // scratch of SyncChangedTransforms
    std::uint32_t nextColliderId = 1;
    std::uint64_t syncedTransformChanges = ~std::uint64_t{0};
    bool structureDirty = false;
    bool boundsStale = false;
    bool useSweepIndex = true;
    std::uint64_t indexedCasts = 0;
};

}  // namespace starlane
