// Internal to engine/physics; promises nothing to other modules.
//
// Bullet's discrete dynamics world with three passes of its step cut to what they leave behind
// for our bodies, the results the same bit for bit:
// - predicting every awake body's motion for continuous collision, thrown away unless a body has
//   a motion threshold for it (ours have none: the prediction is skipped, the hit fractions reset);
// - damping the velocities by pow(1 - damping, step), a factor of exactly 1 at zero damping (ours
//   is zero: PhysicsWorld applies drag itself), skipped for such bodies;
// - saving kinematic bodies' poses, which walks every collision object in the world to find them:
//   the rigid bodies that are not static are walked instead (every kinematic body is one of them).
// - updating the bounds of the awake objects, which looks at every collision object (hundreds of
//   resting wall slabs and pickups) to find them: the objects that are not static are kept in a
//   list, in the world's order, remade when objects come or go.
// A body with a motion threshold or a damping of its own gets Bullet's full pass.
//
// Traps:
// - Bodies must not use Bullet's additional damping (PhysicsWorld never turns it on).
// - Flags are set before an object is added (static, kinematic): a static object is added asleep
//   and stays asleep, and a body turned kinematic is taken out and added again (PhysicsWorld
//   rebuilds it). Debug builds check the sleeping statics at every update of the bounds.
#pragma once

#include <vector>

#include <btBulletDynamicsCommon.h>

namespace starlane {

class BulletWorld final : public btDiscreteDynamicsWorld {
public:
    BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {}

    void updateAabbs() override;
    // Each marks the list of objects that are not static for remaking.
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void saveKinematicState(btScalar timeStep) override;

private:
    bool StaticsAsleep() const;

    std::vector<btCollisionObject*> notStatic;  // in the order of the world's object array
    bool notStaticStale = true;
};

}  // namespace starlane
