#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/BulletWorld.h"

namespace starlane {
namespace {

constexpr btScalar Step = btScalar(0.02);
constexpr int Steps = 150;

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
    btRigidBody* kinematic = nullptr;

    explicit Scene(bool ours) {
        if (ours) {
            world = std::make_unique<BulletWorld>(&dispatcher, &broadphase, &solver, &configuration);
        } else {
            world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
        }
        world->setGravity(btVector3(0, -9.81f, 0));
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
        }
    }

    ~Scene() {
        for (const std::unique_ptr<btRigidBody>& body : bodies) world->removeRigidBody(body.get());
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
                           "fast sphere", "kinematic box", "pushed box"};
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
    // The scene does what it is there for: the fast sphere is stopped by the wall, not through it,
    // and the kinematic box has shoved the other one.
    EXPECT_LT(ours.bodies[4]->getWorldTransform().getOrigin().z(), btScalar(20));
    EXPECT_GT(ours.bodies[6]->getWorldTransform().getOrigin().x(), btScalar(-7));
}

}  // namespace
}  // namespace starlane
