/*
 * Keeps a Bullet world in step with the engine's colliders, rigid bodies and transforms. Placing
 * colliders and rebuilding bodies is queued; SyncTransforms works the queues off and takes in
 * reported transform changes before a step or a query. FixedStep then applies forces, lets Bullet
 * solve, writes poses back and has the contact hooks called. Queries sync first, then ask the
 * sweep index or Bullet, whose hits pass through a HitList. Each Bullet object's user pointer
 * leads to a record owned by the object list, and that record leads on to the colliders.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <unordered_map>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SweepIndex.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace starlane {

namespace {

// The surface piece behind one side of a contact, or null.
const ColliderShape* SurfaceOf(const btCollisionObjectWrapper* side) {
    // Static records hold at most one shape, so the front one is the whole object; the list is
    // empty when the collider made no shape.
    const auto* record = static_cast<const PhysicsObject*>(side->getCollisionObject()->getUserPointer());
    if (!record || record->kind != PhysicsObject::Kind::Static || record->shapes.empty()) return nullptr;
    const ColliderShape* shape = record->shapes.front().get();
    return shape->surface ? shape : nullptr;
}

// Bullet's hook for new contact points (objects flagged CF_CUSTOM_MATERIAL_CALLBACK): a contact
// with a surface piece is turned to push along the piece's surface normal, its depth measured
// from the surface plane, whichever feature of the piece Bullet found.
bool AlignToSurface(btManifoldPoint& point, const btCollisionObjectWrapper* side0, int, int,
                    const btCollisionObjectWrapper* side1, int, int) {
    const ColliderShape* surface0 = SurfaceOf(side0);
    const ColliderShape* surface1 = SurfaceOf(side1);
    if (!surface0 == !surface1) return false;  // two surfaces (both static) never meet; nothing to do
    const bool surfaceIsB = surface1 != nullptr;
    const ColliderShape& surface = surfaceIsB ? *surface1 : *surface0;
    const btTransform& pose = (surfaceIsB ? side1 : side0)->getWorldTransform();
    // The normal and offset are stored in the shape's own frame: the rotation turns the normal,
    // and the plane then lies the offset along it from the origin.
    const btVector3 normal = pose.getBasis() * surface.surfaceNormal;
    const btVector3 planePoint = pose.getOrigin() + normal * surface.surfaceOffset;
    // The other body's point, and its height over the surface plane (negative: inside).
    const btVector3 other = surfaceIsB ? point.m_positionWorldOnA : point.m_positionWorldOnB;
    // For a surface at y = 2 facing up and a point at y = 1.9, the height is -0.1, which becomes
    // the contact's depth, and the point on the surface moves to y = 2.
    const btScalar height = (other - planePoint).dot(normal);
    const btVector3 onSurface = other - normal * height;
    point.m_distance1 = height;
    if (surfaceIsB) {
        // The normal on B points from B toward A: out of the surface.
        point.m_normalWorldOnB = normal;
        point.m_positionWorldOnB = onSurface;
        // The local point has to follow, because Bullet works the world position out again from it
        // whenever it refreshes the manifold.
        point.m_localPointB = pose.invXform(onSurface);
    } else {
        // Here the surface is A. The normal still has to point from B toward A, which now means
        // into the surface.
        point.m_normalWorldOnB = -normal;
        point.m_positionWorldOnA = onSurface;
        point.m_localPointA = pose.invXform(onSurface);
    }
    return true;
}

std::once_flag surfaceHookInstalled;

// Poses closer than this count as the same (a transform set to where the body already is).
constexpr float SamePositionUnits = 1e-5f;
// The dot product of two unit quaternions is the cosine of half the angle between them, so this
// allows a turn of roughly 0.05 degrees.
constexpr float SameRotationDot = 1.0f - 1e-7f;
// A body without colliders turns like a sphere of this radius.
constexpr float BareBodyRadius = 0.5f;

PhysicsObject* RecordOf(const btCollisionObject* object) {
    return object ? static_cast<PhysicsObject*>(object->getUserPointer()) : nullptr;
}

// Clears a transform's change mark once physics has taken the change in; a clean matrix keeps
// later moves reported (a move of a dirty transform skips its children, dirty already).
void ConsumeChange(Transform& transform) {
    (void)transform.LocalToWorldMatrix();
    transform.ClearHasChanged();
}

bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > SamePositionUnits * SamePositionUnits) return false;
    // A quaternion and its negative are the same rotation, hence the absolute value.
    return btFabs(a.getRotation().dot(b.getRotation())) >= SameRotationDot;
}

bool Matches(const Collider& collider, LayerMask mask, QueryTriggers triggers) {
    return QueryCounts(collider, mask, triggers);
}

// A cheap test on a whole Bullet object before its parts are looked at.
bool MayMatch(const btCollisionObject* object, LayerMask mask, QueryTriggers triggers) {
    const PhysicsObject* record = RecordOf(object);
    if (!record || record->touchesNothing) return false;
    // The parts of a compound may differ in layer, so they are matched one by one when a hit names
    // its part.
    if (record->compound) return true;
    const Collider* collider = record->ColliderAt(-1);
    return collider && Matches(*collider, mask, triggers);
}

// Whether a cast starting at `origin` with `radius` (0 for a ray) starts in touch with a whole
// Bullet object of a single collider; such an object is skipped before Bullet's narrow phase,
// which would otherwise work out a penetration only for the hit to be dropped.
bool StartsInSingle(const btBroadphaseProxy& proxy, const Vec3& origin, float radius) {
    const PhysicsObject* record = RecordOf(static_cast<const btCollisionObject*>(proxy.m_clientObject));
    // Compounds are judged per part in addSingleResult, since a start inside one part must not
    // hide the others.
    if (!record || record->compound) return false;
    // The bounds, grown by the radius, rule out most starts before the dearer closest-point
    // search.
    const Vec3 low = FromBullet(proxy.m_aabbMin) - Vec3(radius);
    const Vec3 high = FromBullet(proxy.m_aabbMax) + Vec3(radius);
    if (glm::any(glm::lessThan(origin, low)) || glm::any(glm::greaterThan(origin, high))) return false;
    // Both callers run MayMatch first, which has turned away records without a collider.
    const Collider* collider = record->ColliderAt(-1);
    const Vec3 offset = collider->ClosestPoint(origin) - origin;
    // The floor of 1e-12 is a distance of 1e-6 squared, so a ray of radius 0 whose start is inside
    // up to rounding still counts as touching.
    return glm::dot(offset, offset) <= glm::max(radius * radius, 1e-12f);
}

Vec3 WorldNormal(const btCollisionObject& object, const btVector3& normal, bool inWorldSpace,
                 const Vec3& castDirection) {
    // Depending on the shape, Bullet gives the normal in world space or in the object's frame.
    // Only the rotation is applied to it, as a direction has no position.
    Vec3 n = Math::Normalized(FromBullet(inWorldSpace ? normal : object.getWorldTransform().getBasis() * normal));
    if (glm::dot(n, castDirection) > 0.0f) n = -n;  // face the cast (back faces of meshes)
    return n;
}

// Keeps the nearest hit (without allocating), or the nearest hit per collider.
class HitList {
public:
    explicit HitList(bool keepAll) : all(keepAll) {}
    // Whether the hit was kept (for the nearest-only list: it is the nearest so far).
    bool Offer(const RaycastHit& hit) {
        if (!all) {
            // On equal distances the hit that came first stays.
            if (nearest && nearest->distance <= hit.distance) return false;
            nearest = hit;
            return true;
        }
        // A mesh or a compound can report several hits for one collider. The map gives that
        // collider's place in the list, so a hit at 5 followed by one at 3 leaves a single hit at
        // 3.
        auto found = byCollider.find(hit.collider);
        if (found == byCollider.end()) {
            byCollider.emplace(hit.collider, hits.size());
            hits.push_back(hit);
        } else if (hit.distance < hits[found->second].distance) {
            hits[found->second] = hit;
        }
        // With every collider kept, the result is true for a farther hit as well; the callers that
        // use it also test keepAll.
        return true;
    }
    // Every hit kept, nearest first.
    std::vector<RaycastHit> Take() {
        if (!all) return nearest ? std::vector<RaycastHit>{*nearest} : std::vector<RaycastHit>{};
        // The stable sort leaves hits of equal distance in the order in which they were found.
        std::stable_sort(hits.begin(), hits.end(),
                         [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        // Moves the hits out, so a list is meant to be taken once.
        return std::move(hits);
    }
    // The nearest hit kept.
    std::optional<RaycastHit> TakeNearest() {
        if (all) {
            std::vector<RaycastHit> sorted = Take();
            if (sorted.empty()) return std::nullopt;
            return sorted.front();
        }
        return nearest;
    }
    bool keepAll() const { return all; }

private:
    bool all;
    std::optional<RaycastHit> nearest;
    std::vector<RaycastHit> hits;
    std::unordered_map<const Collider*, std::size_t> byCollider;
};

// Feeds the hits of one ray to a HitList. Bullet first asks needsCollision per object and then
// reports hits to addSingleResult, whose return value limits how far along the ray Bullet goes on
// looking.
class RayQuery final : public btCollisionWorld::RayResultCallback {
public:
    RayQuery(const Vec3& rayOrigin, const Vec3& rayDirection, float length, LayerMask layerMask,
             QueryTriggers queryTriggers, HitList& into)
        : origin(rayOrigin),
          direction(rayDirection),
          maxDistance(length),
          mask(layerMask),
          triggers(queryTriggers),
          hits(into) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers) &&
               !StartsInSingle(*proxy, origin, 0.0f);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const PhysicsObject* record = RecordOf(result.m_collisionObject);
        // For a compound, Bullet puts the child's index in the triangle field; for a mesh it is a
        // triangle number, which ColliderAt ignores on an object without a compound. Simple shapes
        // may come without this information.
        const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = record ? record->ColliderAt(part) : nullptr;
        // Handing back the unchanged fraction makes Bullet go on as if this hit had not happened.
        if (!collider || !Matches(*collider, mask, triggers)) return m_closestHitFraction;
        // A ray that starts inside a collider does not see it.
        const Vec3 toStart = collider->ClosestPoint(origin) - origin;
        // Objects with a single collider were already dropped by StartsInSingle; this catches the
        // parts of a compound.
        if (glm::dot(toStart, toStart) <= 1e-12f) return m_closestHitFraction;
        RaycastHit hit;
        hit.collider = collider;
        // Fractions run from 0 to 1 over the cast, so 0.25 of a 40 unit ray is a distance of 10.
        hit.distance = result.m_hitFraction * maxDistance;
        hit.point = origin + direction * hit.distance;
        hit.normal = WorldNormal(*result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace, direction);
        // Shortening the ray lets Bullet skip whatever lies behind the nearest hit. When all hits
        // are wanted the fraction must stay as it is, or farther colliders would not be reported.
        if (hits.Offer(hit) && !hits.keepAll()) {
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = result.m_collisionObject;
        }
        return m_closestHitFraction;
    }

private:
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    LayerMask mask;
    QueryTriggers triggers;
    HitList& hits;
};

// The sphere counterpart of RayQuery, with one difference: needsCollision may answer for an object
// by itself and put the hit straight into the list, so hits arrive by two routes and the list
// settles which is nearest.
class SweepQuery final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepQuery(const Vec3& sweepOrigin, float sphereRadius, const Vec3& sweepDirection, float length,
               LayerMask layerMask, QueryTriggers queryTriggers, HitList& into)
        : origin(sweepOrigin),
          radius(sphereRadius),
          direction(sweepDirection),
          maxDistance(length),
          mask(layerMask),
          triggers(queryTriggers),
          hits(into) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!MayMatch(object, mask, triggers) || StartsInSingle(*proxy, origin, radius)) return false;
        // Boxes and spheres are swept in closed form, much faster than Bullet's general convex
        // cast; Bullet then skips the object.
        const PhysicsObject* record = RecordOf(object);
        if (!record || record->compound) return true;
        const Collider* collider = record->ColliderAt(-1);
        if (!collider) return true;
        RaycastHit hit;
        // Both a hit and a miss are final answers and keep Bullet away from the object; only a
        // shape without a closed form goes on to the convex cast. A hit found here does not
        // shorten Bullet's own sweep.
        switch (collider->SweepSphere(origin, direction, radius, maxDistance, hit)) {
            case Collider::SweepResult::Unsupported:
                return true;
            case Collider::SweepResult::Hit:
                if (Matches(*collider, mask, triggers)) hits.Offer(hit);
                return false;
            case Collider::SweepResult::Miss:
                return false;
        }
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const PhysicsObject* record = RecordOf(result.m_hitCollisionObject);
        const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = record ? record->ColliderAt(part) : nullptr;
        if (!collider || !Matches(*collider, mask, triggers)) return m_closestHitFraction;
        // A sweep whose start sphere already touches a collider does not see it.
        const Vec3 toStart = collider->ClosestPoint(origin) - origin;
        // As with rays, this matters for the parts of a compound. The radius is squared to fit the
        // squared distance.
        if (glm::dot(toStart, toStart) <= radius * radius) return m_closestHitFraction;
        RaycastHit hit;
        hit.collider = collider;
        hit.distance = result.m_hitFraction * maxDistance;
        // Despite the field's name, Bullet fills it with a world position for convex sweeps.
        hit.point = FromBullet(result.m_hitPointLocal);
        hit.normal = WorldNormal(*result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace, direction);
        if (hits.Offer(hit) && !hits.keepAll()) m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

private:
    Vec3 origin;
    float radius;
    Vec3 direction;
    float maxDistance;
    LayerMask mask;
    QueryTriggers triggers;
    HitList& hits;
};

// Sweeps a sphere along a unit direction into `list` (the world's query state prepared).
void Sweep(btCollisionWorld& world, const Vec3& origin, float radius, const Vec3& unit, float maxDistance,
           LayerMask mask, QueryTriggers triggers, HitList& list) {
    // A sphere looks the same however it is turned, so both ends of the sweep use the identity
    // rotation and just the position changes.
    SweepQuery query(origin, radius, unit, maxDistance, mask, triggers, list);
    btSphereShape sphere(radius);
    const btQuaternion still(0, 0, 0, 1);
    world.convexSweepTest(&sphere, btTransform(still, ToBullet(origin)),
                          btTransform(still, ToBullet(origin + unit * maxDistance)), query);
}

class ProxyGather final : public btBroadphaseAabbCallback {
public:
    explicit ProxyGather(std::vector<const PhysicsObject*>& into) : found(into) {}
    // Collects records and leaves the exact tests for after the tree walk; returning true keeps
    // the walk going.
    bool process(const btBroadphaseProxy* proxy) override {
        const PhysicsObject* record = RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (record && !record->touchesNothing) found.push_back(record);
        return true;
    }

private:
    std::vector<const PhysicsObject*>& found;
};

}  // namespace

// Which pairs of Bullet objects may touch: one side must move (a body or a body's trigger), and
// a kinematic or trigger-carrying side touches static and kinematic ones only through a trigger.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const PhysicsObject* a = RecordOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
        const PhysicsObject* b = RecordOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        if (!a || !b || a->touchesNothing || b->touchesNothing) return false;
        // A body and its triggers share the same body pointer, and without this test a trigger
        // would touch its own body at every step. Static records have no body and pass on.
        if (a->body && a->body == b->body) return false;  // parts of one body
        if (a->kind == PhysicsObject::Kind::Static && b->kind == PhysicsObject::Kind::Static) return false;
        // Two kinematic bodies, or a kinematic body and a solid wall, are refused by the last
        // line: neither can be pushed and neither carries a trigger.
        if (a->IsDynamic() || b->IsDynamic()) return true;
        return a->hasTrigger || b->hasTrigger;
    }
};

// Members are destroyed in reverse order of declaration, so the Bullet object goes before the
// compound and the shapes it points to.
PhysicsObject::~PhysicsObject() = default;

bool PhysicsObject::IsDynamic() const { return kind == Kind::Body && !kinematic; }

PhysicsWorld::PhysicsWorld(World& owner) : WorldSystem(owner) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<BulletWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get());
    // Gravity and drag are applied here, per body, before each step.
    dynamics->setGravity(btVector3(0, 0, 0));
    // Static colliders keep their bounds until they move; moved ones are updated one by one.
    dynamics->setForceUpdateAllAabbs(false);
    pairFilter = std::make_unique<PairFilter>();
    // This callback replaces Bullet's own test of filter groups and masks for new pairs.
    dynamics->getPairCache()->setOverlapFilterCallback(pairFilter.get());
    contacts = std::make_unique<ContactTracker>();
    sweeps = std::make_unique<SweepIndex>();
    // One hook for the whole process, stateless: every world may use it from its own thread.
    std::call_once(surfaceHookInstalled, [] { gContactAddedCallback = AlignToSurface; });
}

PhysicsWorld::~PhysicsWorld() {
    // Components leave before the world's systems go; anything left is taken out here.
    for (const std::unique_ptr<PhysicsObject>& object : objects) {
        // Bullet has to let go of each object before its memory is freed. Rigid bodies need their
        // own call, because the dynamics world lists them separately too.
        if (!object->inWorld) continue;
        if (btRigidBody* rb = object->RigidBody()) {
            dynamics->removeRigidBody(rb);
        } else {
            dynamics->removeCollisionObject(object->object.get());
        }
    }
    objects.clear();
    // From user to used: the world refers to the solver, the broadphase and the dispatcher, and
    // the dispatcher refers to the configuration.
    dynamics.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddCollider(Collider& collider) {
    // Registering creates nothing in Bullet yet; the collider waits in the pending list until the
    // next sync. Each registration gets a fresh id, so contact keys from an earlier one do not
    // match it.
    assert(!collider.physics && "collider registered twice");
    collider.physics = this;
    collider.id = nextColliderId++;
    collider.record = nullptr;
    collider.child = -1;
    collider.refused = false;
    collider.contactCount = 0;
    MarkPending(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    Detach(collider);
    if (collider.pending) {
        // The pending list holds plain pointers, and the next sync would read this one after the
        // collider has gone.
        std::erase(pendingColliders, &collider);
        collider.pending = false;
    }
    collider.physics = nullptr;
    // Last: the other sides' exit hooks may do anything, this collider is out already.
    contacts->EndContactsOf(collider);
}

void PhysicsWorld::MarkPending(Collider& collider) {
    // The flag keeps a collider from being queued twice, and the dirty mark makes the next sync
    // look at the queue even if no transform has changed.
    if (!collider.pending) {
        collider.pending = true;
        pendingColliders.push_back(&collider);
    }
    structureDirty = true;
}

void PhysicsWorld::ColliderShapeChanged(Collider& collider) {
    // The collider keeps its id and its tracked contacts. If it is still touching after the
    // rebuild, its partners get a stay and not a new enter.
    Detach(collider);
    MarkPending(collider);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    assert(!body.physics && "rigid body registered twice");
    auto made = std::make_unique<PhysicsObject>(PhysicsObject::Kind::Body);
    made->body = &body;
    // The body starts with an empty shape and outside the Bullet world. RebuildBody, queued below,
    // gives it its real shape and mass settings and adds it.
    made->emptyShape = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(body.mass, nullptr, made->emptyShape.get(), btVector3(0, 0, 0));
    auto rb = std::make_unique<btRigidBody>(info);
    const Transform& transform = body.GetTransform();
    const btTransform pose = ToBullet(transform.Position(), transform.Rotation());
    rb->setWorldTransform(pose);
    // Bullet derives a kinematic body's speed from the step between these two poses, so they must
    // start out equal.
    rb->setInterpolationWorldTransform(pose);
    rb->setLinearVelocity(ToBullet(body.velocity));
    rb->setAngularVelocity(ToBullet(body.angularVelocity));
    // The record sits on the heap, so this address stays good when its owning pointer moves into
    // the object list.
    rb->setUserPointer(made.get());
    made->object = std::move(rb);
    made->kinematic = body.isKinematic;
    body.physics = this;
    body.record = &AddObject(std::move(made));
    bodyRecords.push_back(body.record);
    if (body.sleeping && !body.isKinematic) body.record->object->setActivationState(ISLAND_SLEEPING);
    body.record->queuedForRebuild = true;
    bodiesToRebuild.push_back(body.record);
    structureDirty = true;
    // The simulated colliders below now belong to this body (or to a body nested deeper).
    for (Collider* collider : body.GetGameObject().GetComponentsInChildren<Collider>()) {
        if (!collider->IsSimulated()) continue;
        // Taking the collider off its old record covers both one that stood alone and one that
        // belonged to a body higher up; FindOwner settles the new owner during the next sync.
        Detach(*collider);
        MarkPending(*collider);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    PhysicsObject& record = *body.record;
    btRigidBody* rb = record.RigidBody();
    // The component keeps the motion while it is out of the simulation.
    body.velocity = FromBullet(rb->getLinearVelocity());
    body.angularVelocity = FromBullet(rb->getAngularVelocity());
    body.sleeping = rb->getActivationState() == ISLAND_SLEEPING;
    for (Collider* collider : record.colliders) {
        // Slots of colliders that were detached since the last rebuild are null.
        if (!collider) continue;
        collider->record = nullptr;
        collider->child = -1;
        MarkPending(*collider);
    }
    record.colliders.clear();
    for (PhysicsObject* follower : record.followers) {
        // Read before the deletion, which destroys the follower record and its list.
        Collider* collider = follower->colliders.front();
        DeleteObject(*follower);
        collider->record = nullptr;
        MarkPending(*collider);
    }
    record.followers.clear();
    // A collider refused because of this body may stand as a static one once the body is gone, so
    // it gets another try.
    for (Collider* collider : record.refused) {
        collider->record = nullptr;
        collider->refused = false;
        MarkPending(*collider);
    }
    record.refused.clear();
    // Frees the record, so everything that pointed to it had to be released above and nothing
    // after this may use it.
    DeleteObject(record);
    body.physics = nullptr;
    body.record = nullptr;
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& body) {
    PhysicsObject& record = *body.record;
    // Several changes between two syncs cost one rebuild, because a record already in the queue is
    // not added again.
    if (record.queuedForRebuild) return;
    record.queuedForRebuild = true;
    bodiesToRebuild.push_back(&record);
    structureDirty = true;
}

Rigidbody* PhysicsWorld::FindOwner(const Collider& collider) const {
    // Starts at the collider's own object and climbs, so the nearest body wins. Bodies not
    // registered with this world are passed over.
    for (const Transform* at = &collider.GetTransform(); at; at = at->Parent()) {
        Rigidbody* body = at->GetGameObject().GetComponent<Rigidbody>();
        if (body && body->physics == this) return body;
    }
    return nullptr;
}

PhysicsObject& PhysicsWorld::AddObject(std::unique_ptr<PhysicsObject> object) {
    sweeps->MarkStructureChanged();
    // The index has to equal the record's place in the list, since DeleteObject uses it to find
    // the record without a search.
    object->index = objects.size();
    objects.push_back(std::move(object));
    return *objects.back();
}

void PhysicsWorld::DeleteObject(PhysicsObject& object) {
    sweeps->MarkStructureChanged();
    if (object.inWorld) {
        if (btRigidBody* rb = object.RigidBody()) {
            dynamics->removeRigidBody(rb);
        } else {
            dynamics->removeCollisionObject(object.object.get());
        }
        object.inWorld = false;
    }
    // Without this the next sync would rebuild a record that no longer exists.
    if (object.queuedForRebuild) std::erase(bodiesToRebuild, &object);
    if (object.kind == PhysicsObject::Kind::Body) {
        std::erase(bodyRecords, &object);
    } else {
        Unwatch(object);
    }
    const std::size_t index = object.index;
    // Removes without shifting: the last record takes the free place. Deleting index 2 of 5 moves
    // record 4 to place 2, where its index is corrected. The passed reference is dead after the
    // pop.
    if (index + 1 != objects.size()) {
        std::swap(objects[index], objects.back());
        objects[index]->index = index;
        bodyOrderStale = true;  // the moved record may be a body
    }
    objects.pop_back();
}

void PhysicsWorld::Watch(PhysicsObject& record) {
    Transform& transform = *record.transform;
    // Several colliders on one object share its transform, so one transform can have many records
    // waiting on it.
    watchers[&transform].push_back(&record);
    transform.ReportChangesTo(&reportedChanges);
    if (transform.HasChanged()) reportedChanges.push_back(&transform);  // changed before it was watched
}

void PhysicsWorld::Unwatch(PhysicsObject& record) {
    auto at = watchers.find(record.transform);
    if (at == watchers.end()) return;
    std::erase(at->second, &record);
    // Reporting stops with the last record that watches the transform; until then the others still
    // depend on it.
    if (!at->second.empty()) return;
    watchers.erase(at);
    record.transform->ReportChangesTo(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Placing colliders

void PhysicsWorld::Detach(Collider& collider) {
    PhysicsObject* record = collider.record;
    if (!record) return;
    sweeps->MarkStructureChanged();
    // Must be tested before the body case: a refused collider also points to a body's record, but
    // it holds no place among its parts and its child index is -1.
    if (collider.refused) {
        std::erase(record->refused, &collider);
        collider.refused = false;
    } else if (record->kind == PhysicsObject::Kind::Body) {
        // The slot is emptied and not erased, because the other parts' indices must go on matching
        // Bullet's compound until the rebuild.
        record->colliders[static_cast<std::size_t>(collider.child)] = nullptr;
        BodySettingsChanged(*record->body);
    } else {
        // The body's list has to forget the follower while the record still exists.
        if (record->kind == PhysicsObject::Kind::Follower) std::erase(record->body->record->followers, record);
        DeleteObject(*record);
    }
    collider.record = nullptr;
    collider.child = -1;
}

void PhysicsWorld::ProcessStructure() {
    if (!structureDirty) return;
    structureDirty = false;
    // Colliders first: placing them queues their bodies for rebuilding.
    std::vector<Collider*> placing;
    // Swapped out, so that a collider queued during the work goes to the next pass and not into
    // the list being walked.
    placing.swap(pendingColliders);
    for (Collider* collider : placing) {
        collider->pending = false;
        // A collider that already has a place is left where it is.
        if (collider->physics == this && !collider->record) Place(*collider);
    }
    std::vector<PhysicsObject*> rebuilding;
    rebuilding.swap(bodiesToRebuild);
    for (PhysicsObject* body : rebuilding) {
        body->queuedForRebuild = false;
        RebuildBody(*body);
    }
}

void PhysicsWorld::Place(Collider& collider) {
    Rigidbody* owner = FindOwner(collider);
    // Remembered so that SyncChangedTransforms can tell a change of scale, which needs a new
    // shape, from a plain move.
    collider.builtScale = collider.GetTransform().LossyScale();
    if (owner && !collider.IsTrigger()) {
        if (!collider.CanMove()) {
            world.GetLog().Error("collider on \"" + collider.Name() + "\" cannot move with the rigid body of \"" +
                                 owner->Name() + "\" (triangle meshes are static only); it takes no part in physics");
            collider.refused = true;
            // The refused collider still points to the body's record, so that Detach and
            // RemoveBody can find it and release it.
            collider.record = owner->record;
            owner->record->refused.push_back(&collider);
            return;
        }
        PhysicsObject& body = *owner->record;
        collider.record = &body;
        // The next free slot for now; RebuildBody numbers the parts anew once empty slots are
        // dropped.
        collider.child = static_cast<int>(body.colliders.size());
        body.colliders.push_back(&collider);
        BodySettingsChanged(*owner);
        return;
    }
    // A collider of its own: static, or a trigger riding on a body.
    auto made = std::make_unique<PhysicsObject>(owner ? PhysicsObject::Kind::Follower : PhysicsObject::Kind::Static);
    made->body = owner;
    made->colliders.push_back(&collider);
    made->transform = &collider.GetTransform();
    made->hasTrigger = collider.IsTrigger();
    made->object = std::make_unique<btCollisionObject>();
    made->object->setUserPointer(made.get());
    PhysicsObject& record = AddObject(std::move(made));
    Watch(record);
    collider.record = &record;
    if (owner) owner->record->followers.push_back(&record);
    // Built at once, while solid parts wait for their body's rebuild so that a body with many
    // parts is built one time.
    RebuildSingle(record);
}

void PhysicsWorld::RebuildSingle(PhysicsObject& record) {
    sweeps->MarkStructureChanged();
    Collider& collider = *record.colliders.front();
    btCollisionObject& object = *record.object;
    if (record.inWorld) {
        // Out of the world before the shape changes, as Bullet's bounds and pairs belong to the
        // old shape. Adding it again makes new ones.
        dynamics->removeCollisionObject(&object);
        record.inWorld = false;
    }
    record.shapes.clear();
    std::unique_ptr<ColliderShape> shape = collider.MakeShape(collider.builtScale);
    record.touchesNothing = !shape;
    if (!shape) return;  // nothing to collide with; kept so that it can be taken out again
    object.setCollisionShape(shape->shape.get());
    record.shapes.push_back(std::move(shape));
    const btTransform pose = ToBullet(collider.WorldCenter(), collider.GetTransform().Rotation());
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    int flags = record.kind == PhysicsObject::Kind::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                           : btCollisionObject::CF_KINEMATIC_OBJECT;
    // Bullet still finds contact points for such an object but applies no push. That is how
    // triggers reach the contact tracker.
    if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // AlignToSurface is called only for contacts that involve an object with this flag, so
    // ordinary colliders do not pay for it.
    if (record.kind == PhysicsObject::Kind::Static && record.shapes.front()->surface)
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    object.setCollisionFlags(flags);
    // A static collider rests; it only meets awake bodies. A body's trigger is always looked at.
    object.forceActivationState(record.kind == PhysicsObject::Kind::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    dynamics->addCollisionObject(&object);
    record.inWorld = true;
}

void PhysicsWorld::RebuildBody(PhysicsObject& record) {
    sweeps->MarkStructureChanged();
    Rigidbody& body = *record.body;
    btRigidBody* rb = record.RigidBody();
    if (record.inWorld) {
        dynamics->removeRigidBody(rb);
        record.inWorld = false;
    }
    // Drop the parts that left; the others get new indices.
    std::erase(record.colliders, nullptr);
    // The child index must equal the order in which the parts are added to the compound below,
    // because ColliderAt maps Bullet's part numbers straight to this list.
    for (std::size_t i = 0; i < record.colliders.size(); ++i) record.colliders[i]->child = static_cast<int>(i);
    // The compound goes before the child shapes it points to. The body was taken out of the world
    // above because its own shape pointer is stale from here until the new shape is set.
    record.compound.reset();
    record.shapes.clear();

    const Transform& transform = body.GetTransform();
    const Quat bodyRotation = transform.Rotation();
    const Vec3 bodyPosition = transform.Position();
    const Quat toBody = glm::inverse(bodyRotation);
    btCollisionShape* shape = record.emptyShape.get();
    record.touchesNothing = record.colliders.empty();
    // A lone collider centred on the body's own object can use its shape directly. With any offset
    // or a child object a compound is needed to hold the local pose.
    if (record.colliders.size() == 1 && &record.colliders.front()->GetGameObject() == &body.GetGameObject() &&
        record.colliders.front()->Center() == Vec3(0.0f)) {
        Collider& only = *record.colliders.front();
        record.shapes.push_back(only.MakeShape(only.builtScale));
        shape = record.shapes.back()->shape.get();
        only.builtLocalPosition = Vec3(0.0f);
        only.builtLocalRotation = Math::Identity();
    } else if (!record.colliders.empty()) {
        record.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(record.colliders.size()));
        for (Collider* collider : record.colliders) {
            record.shapes.push_back(collider->MakeShape(collider->builtScale));
            // The part's pose as seen from the body: for an unturned body at (10,0,0) and a centre
            // at (12,1,0) it is (2,1,0). It is stored so that later syncs can tell whether the
            // part moved against its body.
            collider->builtLocalPosition = toBody * (collider->WorldCenter() - bodyPosition);
            collider->builtLocalRotation = glm::normalize(toBody * collider->GetTransform().Rotation());
            record.compound->addChildShape(ToBullet(collider->builtLocalPosition, collider->builtLocalRotation),
                                           record.shapes.back()->shape.get());
        }
        shape = record.compound.get();
    }
    rb->setCollisionShape(shape);
    // After the shape, from which the inertia is worked out, and before addRigidBody, which sorts
    // the body by its flags.
    ApplyBodySettings(record);
    dynamics->addRigidBody(rb);
    record.inWorld = true;
    // Turns that waited for the inertia.
    if (body.angularImpulseSum != Vec3(0.0f)) {
        // Angular impulses given before the body had its shape were summed up; now the inverse
        // inertia turns them into a change of turning speed, once.
        const Vec3 turn = FromBullet(rb->getInvInertiaTensorWorld() * ToBullet(body.angularImpulseSum));
        body.angularImpulseSum = Vec3(0.0f);
        body.SetAngularVelocity(body.AngularVelocity() + turn);
    }
}

void PhysicsWorld::ApplyBodySettings(PhysicsObject& record) {
    Rigidbody& body = *record.body;
    btRigidBody* rb = record.RigidBody();
    // Read before the flags are rewritten, as the switch back to dynamic needs the former state.
    const bool wasKinematic = (rb->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) != 0;
    record.kinematic = body.isKinematic;
    int flags =
        rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (record.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb->setMassProps(0.0f, btVector3(0, 0, 0));
        // A kinematic body must not fall asleep, or Bullet would stop following its transform.
        rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        if (record.touchesNothing) {
            // A solid sphere's moment, 2/5 of mass times radius squared: mass 10 gives 0.4 * 10 *
            // 0.25 = 1. An empty shape has no usable inertia of its own.
            const float moment = 0.4f * body.mass * BareBodyRadius * BareBodyRadius;
            inertia = btVector3(moment, moment, moment);
        } else {
            rb->getCollisionShape()->calculateLocalInertia(body.mass, inertia);
        }
        rb->setMassProps(body.mass, inertia);
        // Bullet does not leave the never-sleep state through the plain setter, so it is forced. A
        // body that was not kinematic keeps its state, which lets a sleeping one stay asleep.
        if (wasKinematic) rb->forceActivationState(ACTIVE_TAG);
    }
    // Comes after setMassProps, which marks a body of mass 0 as static; writing the prepared flags
    // takes that mark off again.
    rb->setCollisionFlags(flags);
    // Gravity is applied here; no gyroscopic torque, which would turn frozen rotation axes.
    rb->setFlags(BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(btVector3(0, 0, 0));
    // Bullet's damping is off because IntegrateForces applies the drag; with both on, a body would
    // be slowed twice.
    rb->setDamping(0.0f, 0.0f);
    rb->setSleepingThresholds(SleepLinearSpeed, SleepAngularSpeed);
    rb->setLinearFactor(ToBullet(body.LinearFactor()));
    rb->setAngularFactor(ToBullet(body.AngularFactor()));
    // An axis that has just been frozen has factor 0, which removes the speed it still had.
    rb->setLinearVelocity(rb->getLinearVelocity() * ToBullet(body.LinearFactor()));
    rb->setAngularVelocity(rb->getAngularVelocity() * ToBullet(body.AngularFactor()));
    // The world inertia depends on the new mass values and on the body's rotation; IntegrateForces
    // and the queued turns read it.
    rb->updateInertiaTensor();
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::SyncTransforms() {
    // Queries come through here too, so the usual case of nothing changed ends after two
    // comparisons.
    if (!structureDirty && world.TransformChanges() == syncedTransformChanges) return;
    // New records must exist before transforms are matched to them.
    ProcessStructure();
    SyncChangedTransforms();
    ProcessStructure();  // colliders whose scale changed are placed again
    syncedTransformChanges = world.TransformChanges();
}

void PhysicsWorld::SyncChangedTransforms() {
    consumedTransforms.clear();
    std::vector<Collider*> rescaled;
    // Every body, and the static and follower records whose transform reported a change, in the
    // order of `objects`: the order in which Bullet's bounds are updated decides which pairs it
    // finds first, and so its solver's order.
    auto byIndex = [](const PhysicsObject* a, const PhysicsObject* b) { return a->index < b->index; };
    // New bodies get the highest index, so the list stays sorted until DeleteObject moves a
    // record.
    if (bodyOrderStale) {
        std::sort(bodyRecords.begin(), bodyRecords.end(), byIndex);
        bodyOrderStale = false;
    }
    // Every body is a candidate, since its colliders' transforms are not watched but checked one
    // by one below.
    syncCandidates.assign(bodyRecords.begin(), bodyRecords.end());
    for (const Transform* reported : reportedChanges) {
        // The reported pointer serves only as a key here, so one whose last record is gone simply
        // finds nothing.
        auto at = watchers.find(reported);
        if (at != watchers.end()) syncCandidates.insert(syncCandidates.end(), at->second.begin(), at->second.end());
    }
    reportedChanges.clear();
    // A transform reported twice brings in its records twice; sorting puts them side by side for
    // the removal of duplicates.
    if (syncCandidates.size() > bodyRecords.size()) {
        std::sort(syncCandidates.begin(), syncCandidates.end(), byIndex);
        syncCandidates.erase(std::unique(syncCandidates.begin(), syncCandidates.end()), syncCandidates.end());
    }
    for (PhysicsObject* candidate : syncCandidates) {
        PhysicsObject& record = *candidate;
        if (record.kind != PhysicsObject::Kind::Body) {
            Transform& transform = *record.transform;
            if (!transform.HasChanged()) continue;
            Collider& collider = *record.colliders.front();
            // The change mark stays set for now, because other records on the same transform still
            // have to see it. All marks are cleared together at the end.
            consumedTransforms.push_back(&transform);
            if (transform.LossyScale() != collider.builtScale) {
                rescaled.push_back(&collider);
                continue;
            }
            const btTransform pose = ToBullet(collider.WorldCenter(), transform.Rotation());
            record.object->setWorldTransform(pose);
            record.object->setInterpolationWorldTransform(pose);
            // Automatic updates of all bounds are switched off, so a moved static object has to be
            // updated by hand, or Bullet would look for it at its old place.
            if (record.inWorld) dynamics->updateSingleAabb(record.object.get());
            sweeps->MarkMoved(record);
            continue;
        }
        Transform& transform = record.body->GetTransform();
        const bool moved = transform.HasChanged();
        bool partMoved = false;
        for (const Collider* collider : record.colliders) {
            if (collider && collider->GetTransform().HasChanged()) partMoved = true;
        }
        if (!moved && !partMoved) continue;
        sweeps->MarkMoved(record);
        if (moved) consumedTransforms.push_back(&transform);
        const Vec3 bodyPosition = transform.Position();
        const Quat bodyRotation = transform.Rotation();
        bool shapeMoved = false;
        for (Collider* collider : record.colliders) {
            if (!collider) continue;
            Transform& part = collider->GetTransform();
            if (!part.HasChanged()) continue;
            consumedTransforms.push_back(&part);
            if (part.LossyScale() != collider->builtScale) {
                rescaled.push_back(collider);
                continue;
            }
            // A single shape at the body's origin moves with the body and has no local pose to
            // update.
            if (!record.compound) continue;
            const Quat toBody = glm::inverse(bodyRotation);
            const Vec3 localPosition = toBody * (collider->WorldCenter() - bodyPosition);
            const Quat localRotation = glm::normalize(toBody * part.Rotation());
            // When the body itself moves, its children count as changed too though they kept their
            // place in it; these are left alone.
            const bool same = glm::length(localPosition - collider->builtLocalPosition) <= SamePositionUnits &&
                              glm::abs(glm::dot(localRotation, collider->builtLocalRotation)) >= SameRotationDot;
            if (same) continue;
            collider->builtLocalPosition = localPosition;
            collider->builtLocalRotation = localRotation;
            // The last argument has the compound's own bounds worked out again at once, which the
            // update of the world bounds below relies on.
            record.compound->updateChildTransform(collider->child, ToBullet(localPosition, localRotation), true);
            shapeMoved = true;
        }
        btRigidBody* rb = record.RigidBody();
        const btTransform pose = ToBullet(bodyPosition, bodyRotation);
        // A transform set to where the body already is must not wake it. A real move does, even if
        // the body is asleep.
        if (moved && !SamePose(pose, rb->getWorldTransform())) {
            rb->setWorldTransform(pose);
            // A kinematic body keeps its previous pose there, so that Bullet derives its speed.
            if (!record.kinematic) rb->setInterpolationWorldTransform(pose);
            rb->updateInertiaTensor();
            rb->activate(true);
            shapeMoved = true;
        }
        if (shapeMoved && record.inWorld) dynamics->updateSingleAabb(rb);
    }
    for (Transform* transform : consumedTransforms) ConsumeChange(*transform);
    // Done after the walk because it can delete records, which would pull them out from under the
    // candidate list.
    for (Collider* collider : rescaled) ColliderShapeChanged(*collider);
}

void PhysicsWorld::IntegrateForces(float stepSeconds) {
    for (const std::unique_ptr<PhysicsObject>& owned : objects) {
        PhysicsObject& record = *owned;
        if (record.kind != PhysicsObject::Kind::Body) continue;
        Rigidbody& body = *record.body;
        btRigidBody* rb = record.RigidBody();
        record.movedThisStep = false;
        // Sleeping bodies are left out: gravity would give them speed that they must not have
        // while at rest.
        const bool pushed = !record.kinematic && rb->isActive();
        if (pushed) {
            // A force is divided by the mass, an acceleration is not: a force of 20 on mass 4 adds
            // 5 to the acceleration.
            Vec3 acceleration = body.forceSum / body.mass + body.accelerationSum;
            if (body.useGravity) acceleration += gravity;
            const Vec3 turn =
                FromBullet(rb->getInvInertiaTensorWorld() * ToBullet(body.torqueSum)) + body.angularAccelerationSum;
            Vec3 velocity = FromBullet(rb->getLinearVelocity()) + acceleration * stepSeconds * body.LinearFactor();
            Vec3 angular = FromBullet(rb->getAngularVelocity()) + turn * stepSeconds * body.AngularFactor();
            // Dividing, unlike subtracting, cannot turn the motion round when drag or step are
            // large: a drag of 5 over 0.02 s divides the speed by 1.1.
            velocity *= 1.0f / (1.0f + body.drag * stepSeconds);
            angular *= 1.0f / (1.0f + body.angularDrag * stepSeconds);
            rb->setLinearVelocity(ToBullet(velocity));
            rb->setAngularVelocity(ToBullet(angular));
            record.movedThisStep = true;
        }
        // The sums hold for one step and are dropped even if the body slept or is kinematic.
        body.forceSum = body.accelerationSum = body.torqueSum = body.angularAccelerationSum = Vec3(0.0f);
        // Taken before the solver changes it, so the contact tracker reports the speed of approach
        // and not what was left after the impact. Sleeping bodies count as still.
        record.velocityBeforeStep = (pushed || record.kinematic) ? FromBullet(rb->getLinearVelocity()) : Vec3(0.0f);
        // The tracker reads the velocity from the record it hits, so triggers need a copy of their
        // body's.
        for (PhysicsObject* follower : record.followers) follower->velocityBeforeStep = record.velocityBeforeStep;
    }
}

void PhysicsWorld::WriteBack() {
    for (const std::unique_ptr<PhysicsObject>& owned : objects) {
        PhysicsObject& record = *owned;
        // Only bodies that were pushed in this step are written. For a kinematic body the
        // transform is the source, and a sleeping one has not moved.
        if (!record.movedThisStep) continue;
        btRigidBody* rb = record.RigidBody();
        // Frozen axes stay exactly still, whatever the solver's rounding left on them.
        rb->setLinearVelocity(rb->getLinearVelocity() * rb->getLinearFactor());
        rb->setAngularVelocity(rb->getAngularVelocity() * rb->getAngularFactor());
        const btTransform& pose = rb->getWorldTransform();
        Transform& transform = record.body->GetTransform();
        transform.SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
        sweeps->MarkMoved(record);
        // The write above marks the transform as changed; left in place, the mark would make the
        // next sync treat physics' own result as a move from outside.
        ConsumeChange(transform);
        for (Collider* collider : record.colliders) {
            if (collider) ConsumeChange(collider->GetTransform());
        }
        for (PhysicsObject* follower : record.followers) {
            Collider& collider = *follower->colliders.front();
            Transform& part = *follower->transform;
            // The trigger's world centre is right only now that the body's transform, above it in
            // the hierarchy, has its new pose.
            follower->object->setWorldTransform(ToBullet(collider.WorldCenter(), part.Rotation()));
            sweeps->MarkMoved(*follower);
            part.ClearHasChanged();
        }
    }
}

void PhysicsWorld::FixedStep() {
    SyncTransforms();
    const float stepSeconds = static_cast<float>(Time::FixedStepSeconds);
    IntegrateForces(stepSeconds);
    // With 0 substeps allowed, Bullet advances by exactly the time given, without saving up a
    // remainder or interpolating poses.
    dynamics->stepSimulation(stepSeconds, 0, stepSeconds);
    WriteBack();
    boundsStale = true;
    // Counts the changes made by WriteBack as seen, so the next query does not sync for them.
    syncedTransformChanges = world.TransformChanges();
    contacts->Collect(*dispatcher, ContactOffset);
    // Last, because hooks may remove colliders and bodies; nothing after this in the step reads
    // the records.
    contacts->Deliver();
}

// Runs Bullet's part of a step and nothing else: no sync, no forces, no poses written back and no
// contact events.
void PhysicsWorld::StepBulletAlone() {
    const float stepSeconds = static_cast<float>(Time::FixedStepSeconds);
    dynamics->stepSimulation(stepSeconds, 0, stepSeconds);
    boundsStale = true;
}

void PhysicsWorld::PrepareQuery() {
    SyncTransforms();
    // After a step the bounds are renewed by the first query that needs them, and steps without
    // queries do not pay for it.
    if (boundsStale) {
        dynamics->updateAabbs();
        boundsStale = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> found;
    OverlapSphere(center, radius, found, mask, triggers);
    return found;
}

void PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& found, LayerMask mask,
                                 QueryTriggers triggers) {
    found.clear();
    // Written this way round so that a radius that is not a number is refused too; 0 is allowed
    // and asks for the point itself.
    if (!(radius >= 0.0f)) return;
    PrepareQuery();
    std::vector<const PhysicsObject*>& candidates = overlapCandidates;
    candidates.clear();
    ProxyGather gather(candidates);
    // The box around the sphere finds too much, near its corners for instance; the closest-point
    // test below decides.
    broadphase->aabbTest(ToBullet(center - Vec3(radius)), ToBullet(center + Vec3(radius)), gather);
    auto consider = [&](Collider* collider) {
        if (!collider || !Matches(*collider, mask, triggers)) return;
        const Vec3 offset = collider->ClosestPoint(center) - center;
        if (glm::dot(offset, offset) <= radius * radius) found.push_back(collider);
    };
    for (const PhysicsObject* record : candidates) {
        if (record->compound) {
            // The box test covers the compound as a whole, so each part has to be tested on its
            // own.
            for (Collider* collider : record->colliders) consider(collider);
        } else {
            consider(record->ColliderAt(-1));
        }
    }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
    const Vec3 unit = Math::Normalized(direction);
    // A direction without length or a range of 0 or less finds nothing, and neither does a range
    // that is not a number.
    if (unit == Vec3(0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
    PrepareQuery();
    HitList list(false);
    RayQuery query(origin, unit, maxDistance, mask, triggers, list);
    dynamics->rayTest(ToBullet(origin), ToBullet(origin + unit * maxDistance), query);
    return list.TakeNearest();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) {
    const Vec3 unit = Math::Normalized(direction);
    if (unit == Vec3(0.0f) || !(maxDistance > 0.0f)) return {};
    PrepareQuery();
    // A list that keeps all hits also stops the query from shortening the ray, so colliders behind
    // the first one are found.
    HitList list(true);
    RayQuery query(origin, unit, maxDistance, mask, triggers, list);
    dynamics->rayTest(ToBullet(origin), ToBullet(origin + unit * maxDistance), query);
    return list.Take();
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                   float maxDistance, LayerMask mask, QueryTriggers triggers) {
    assert(radius > 0.0f && "a sphere cast needs a radius above 0: use Raycast for a thin ray");
    // Where assertions are compiled out, a radius of 0 or less is treated as a thin ray.
    if (!(radius > 0.0f)) return Raycast(origin, direction, maxDistance, mask, triggers);
    const Vec3 unit = Math::Normalized(direction);
    if (unit == Vec3(0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
    PrepareQuery();
    if (useSweepIndex) {
        std::optional<RaycastHit> nearest;
        // The result says whether the index could answer at all; an answer may still be empty,
        // which means a miss. Otherwise Bullet does the sweep.
        if (sweeps->Nearest(objects, origin, radius, unit, maxDistance, mask, triggers, nearest)) {
            ++indexedCasts;
            return nearest;
        }
    }
    HitList list(false);
    Sweep(*dynamics, origin, radius, unit, maxDistance, mask, triggers, list);
    return list.TakeNearest();
}

void PhysicsWorld::SphereCastFan(const Vec3& origin, float radius, std::span<const Vec3> directions, float maxDistance,
                                 std::span<std::optional<RaycastHit>> hits, LayerMask mask, QueryTriggers triggers) {
    assert(hits.size() == directions.size() && "SphereCastFan needs one hit slot per direction");
    fanUnits.clear();
    for (const Vec3& direction : directions) fanUnits.push_back(Math::Normalized(direction));
    const bool anyZero = std::find(fanUnits.begin(), fanUnits.end(), Vec3(0.0f)) != fanUnits.end();
    // The shared path needs a usable radius, range and direction throughout. If one is missing,
    // each direction goes through SphereCast, which handles these cases singly.
    if (!useSweepIndex || !(radius > 0.0f) || !(maxDistance > 0.0f) || anyZero) {
        for (std::size_t i = 0; i < directions.size(); ++i) {
            hits[i] = SphereCast(origin, radius, directions[i], maxDistance, mask, triggers);
        }
        return;
    }
    // One sync serves the whole fan.
    PrepareQuery();
    fanAnswered.resize(fanUnits.size());
    sweeps->NearestFan(objects, origin, radius, fanUnits, maxDistance, mask, triggers, hits, fanAnswered);
    for (std::size_t i = 0; i < fanUnits.size(); ++i) {
        // The index answers direction by direction; those it left open are swept by Bullet, so
        // each slot gets written either way.
        if (fanAnswered[i]) {
            ++indexedCasts;
            continue;
        }
        HitList list(false);
        Sweep(*dynamics, origin, radius, fanUnits[i], maxDistance, mask, triggers, list);
        hits[i] = list.TakeNearest();
    }
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                    float maxDistance, LayerMask mask, QueryTriggers triggers) {
    assert(radius > 0.0f && "a sphere cast needs a radius above 0: use RaycastAll for a thin ray");
    if (!(radius > 0.0f)) return RaycastAll(origin, direction, maxDistance, mask, triggers);
    const Vec3 unit = Math::Normalized(direction);
    if (unit == Vec3(0.0f) || !(maxDistance > 0.0f)) return {};
    HitList list(true);
    PrepareQuery();
    // Goes straight to Bullet, since the index is asked only for the nearest hit and here one per
    // collider is wanted.
    Sweep(*dynamics, origin, radius, unit, maxDistance, mask, triggers, list);
    return list.Take();
}

}  // namespace starlane
