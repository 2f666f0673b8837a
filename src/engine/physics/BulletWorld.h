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
// A body with a motion threshold or a damping of its own gets Bullet's full pass. Bodies must not
// use Bullet's additional damping (PhysicsWorld never turns it on).
#pragma once

#include <btBulletDynamicsCommon.h>

namespace starlane {

class BulletWorld final : public btDiscreteDynamicsWorld {
public:
    BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {}

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void saveKinematicState(btScalar timeStep) override;
};

}  // namespace starlane
