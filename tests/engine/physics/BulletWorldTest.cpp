#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/BulletWorld.h"

namespace starlane {
namespace {

constexpr btScalar Step = btScalar(0.02);
constexpr int Steps = 400;

// One world of each kind, built the same way: a floor, a thin wall, a falling sphere, a damped
// spinning box, a fast sphere swept through the wall by a motion threshold, and a kinematic box
// moved by its pose every step that pushes a resting box.
struct Scene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> statics;  // plain objects, as wall slabs are
    btRigidBody* kinematic = nullptr;
    bool dampedInWorld = true;

    explicit Scene(bool ours) {
        if (ours) {
            world = std::make_unique<BulletWorld>(&dispatcher, &broadphase, &solver, &configuration);
        } else {
            world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
        }
        world->setGravity(btVector3(0, -9.81f, 0));
        world->setForceUpdateAllAabbs(false);  // as PhysicsWorld runs it: only awake objects' bounds
        Add(new btBoxShape(btVector3(50, 1, 50)), 0, {0, -1, 0});    // floor
        Add(new btBoxShape(btVector3(5, 5, 0.05f)), 0, {0, 5, 20});  // thin wall
        Add(new btSphereShape(0.5f), 1, {0, 3, 0});                  // falls
        btRigidBody& damped = Add(new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)), 2, {5, 4, 0});
        damped.setDamping(0.3f, 0.6f);
        damped.setLinearVelocity(btVector3(3, 2, 1));
        damped.setAngularVelocity(btVector3(4, -2, 1));
        btRigidBody& fast = Add(new btSphereShape(0.1f), 1, {0, 5, 0});
        fast.setLinearVelocity(btVector3(0, 0, 300));  // 6 units a step: through the wall unless swept
        fast.setCcdMotionThreshold(0.05f);
        fast.setCcdSweptSphereRadius(0.1f);
        kinematic = &Add(new btBoxShape(btVector3(1, 1, 1)), 0, {-10, 1, 0}, true);
        Add(new btBoxShape(btVector3(1, 1, 1)), 1, {-7.5f, 1, 0});  // in the kinematic box's way
        // Resting slabs the bodies fall on, and a trigger riding nowhere, as PhysicsWorld adds them.
        for (int i = 0; i < 4; ++i) AddStatic(new btBoxShape(btVector3(1, 0.1f, 1)), {4.0f + i, 0.1f * i, 0}, false);
        AddStatic(new btBoxShape(btVector3(2, 2, 2)), {0, 2, 0}, true);
    }

    void AddStatic(btCollisionShape* shape, const btVector3& at, bool trigger) {
        shapes.emplace_back(shape);
        statics.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& object = *statics.back();
        object.setCollisionShape(shape);
        object.getWorldTransform().setOrigin(at);
        object.setCollisionFlags(trigger ? btCollisionObject::CF_KINEMATIC_OBJECT |
                                               btCollisionObject::CF_NO_CONTACT_RESPONSE
                                         : btCollisionObject::CF_STATIC_OBJECT);
        object.forceActivationState(trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world->addCollisionObject(&object);
    }

    // A kinematic body is flagged before it is added, as PhysicsWorld does.
    btRigidBody& Add(btCollisionShape* shape, btScalar mass, const btVector3& at, bool isKinematic = false) {
        shapes.emplace_back(shape);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& body = *bodies.back();
        if (isKinematic) {
            body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setActivationState(DISABLE_DEACTIVATION);
        }
        world->addRigidBody(&body);
        return *bodies.back();
    }

    void Run() {
        for (int s = 0; s < Steps; ++s) {
            btTransform pose = kinematic->getWorldTransform();
            pose.setOrigin(pose.getOrigin() + btVector3(0.1f, 0, 0));
            kinematic->setWorldTransform(pose);
            world->stepSimulation(Step, 0, Step);
            // Objects come and go while it runs.
            if (s == 50) Add(new btSphereShape(0.4f), 1, {4.5f, 3, 0});
            if (s == 100) {
                world->removeRigidBody(bodies[3].get());
                dampedInWorld = false;
            }
        }
    }

    ~Scene() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (i != 3 || dampedInWorld) world->removeRigidBody(bodies[i].get());
        }
        for (const std::unique_ptr<btCollisionObject>& object : statics) world->removeCollisionObject(object.get());
    }
};

// The three components bit for bit (a btVector3's fourth float is padding).
bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

bool SameBits(const btTransform& a, const btTransform& b) {
    return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(a.getBasis()[0], b.getBasis()[0]) &&
           SameBits(a.getBasis()[1], b.getBasis()[1]) && SameBits(a.getBasis()[2], b.getBasis()[2]);
}

TEST(BulletWorld, StepsEveryBodyExactlyAsBulletsOwnWorld) {
    Scene theirs(false);
    Scene ours(true);
    theirs.Run();
    ours.Run();
    const char* names[] = {"floor",       "wall",          "falling sphere", "damped box",
                           "fast sphere", "kinematic box", "pushed box",     "sphere added later"};
    ASSERT_EQ(theirs.bodies.size(), std::size(names));
    for (std::size_t i = 0; i < theirs.bodies.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const btRigidBody& a = *theirs.bodies[i];
        const btRigidBody& b = *ours.bodies[i];
        EXPECT_TRUE(SameBits(a.getWorldTransform(), b.getWorldTransform()));
        EXPECT_TRUE(SameBits(a.getLinearVelocity(), b.getLinearVelocity()));
        EXPECT_TRUE(SameBits(a.getAngularVelocity(), b.getAngularVelocity()));
        EXPECT_EQ(a.getActivationState(), b.getActivationState());
    }
    // Every object's bounds in the broadphase, and the pairs in the same order.
    const btCollisionObjectArray& objectsA = theirs.world->getCollisionObjectArray();
    const btCollisionObjectArray& objectsB = ours.world->getCollisionObjectArray();
    ASSERT_EQ(objectsA.size(), objectsB.size());
    for (int i = 0; i < objectsA.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(
            SameBits(objectsA[i]->getBroadphaseHandle()->m_aabbMin, objectsB[i]->getBroadphaseHandle()->m_aabbMin));
        EXPECT_TRUE(
            SameBits(objectsA[i]->getBroadphaseHandle()->m_aabbMax, objectsB[i]->getBroadphaseHandle()->m_aabbMax));
    }
    const btBroadphasePairArray& pairsA = theirs.world->getPairCache()->getOverlappingPairArray();
    const btBroadphasePairArray& pairsB = ours.world->getPairCache()->getOverlappingPairArray();
    ASSERT_EQ(pairsA.size(), pairsB.size());
    EXPECT_GE(pairsA.size(), 4) << "the bodies are meant to rest on the slabs and meet each other";
    for (int i = 0; i < pairsA.size(); ++i) {
        EXPECT_EQ(pairsA[i].m_pProxy0->m_uniqueId, pairsB[i].m_pProxy0->m_uniqueId) << "pair " << i;
        EXPECT_EQ(pairsA[i].m_pProxy1->m_uniqueId, pairsB[i].m_pProxy1->m_uniqueId) << "pair " << i;
    }
    int asleep = 0;
    for (const std::unique_ptr<btRigidBody>& body : ours.bodies)
        asleep += body->getActivationState() == ISLAND_SLEEPING;
    EXPECT_GE(asleep, 1) << "some body is meant to have fallen asleep";
    // The scene does what it is there for: the fast sphere is stopped by the wall, not through it,
    // and the kinematic box has shoved the other one.
    EXPECT_LT(ours.bodies[4]->getWorldTransform().getOrigin().z(), btScalar(20));
    EXPECT_GT(ours.bodies[6]->getWorldTransform().getOrigin().x(), btScalar(-7));
}

}  // namespace
}  // namespace starlane
