/*
 * Replaces passes of Bullet's world step with shorter walks that skip objects needing no work. The
 * bounds update uses `notStatic`, a cached list that every add or remove marks stale and the next
 * update rebuilds. The other passes walk Bullet's own list of non-static rigid bodies.
 */
#include "engine/physics/BulletWorld.h"

#include <cassert>

namespace starlane {

void BulletWorld::updateAabbs() {
    // With this flag set Bullet updates sleeping objects too, which the cached list cannot serve.
    if (getForceUpdateAllAabbs()) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    assert(StaticsAsleep() && "a static collision object was woken: add it asleep and leave it so");
    if (notStaticStale) {
        notStatic.clear();
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            // An active static object is listed as well, so that its bounds still get updated.
            if (!object->isStaticObject() || object->isActive()) notStatic.push_back(object);
        }
        notStaticStale = false;
    }
    // The same objects as Bullet's walk, in the same order: the order decides which pairs are
    // found first, and so the solver's order.
    for (btCollisionObject* object : notStatic) {
        // Objects fall asleep and wake without marking the list stale, so activity is tested at
        // every update.
        if (object->isActive()) updateSingleAabb(object);
    }
}

// Walks the world's array and the list side by side, relying on their shared order; an object that
// is not next in the list must be asleep. For the array [wall, ship, wall, rock] and the list
// [ship, rock], both entries are met and the walls are tested. An entry never met makes the result
// false. A stale list is not judged, as it is about to be rebuilt.
bool BulletWorld::StaticsAsleep() const {
    if (notStaticStale) return true;
    std::size_t listed = 0;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        const btCollisionObject* object = m_collisionObjects[i];
        if (listed < notStatic.size() && notStatic[listed] == object) {
            ++listed;
        } else if (object->isActive()) {
            return false;
        }
    }
    return listed == notStatic.size();
}

void BulletWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    notStaticStale = true;
}

void BulletWorld::removeCollisionObject(btCollisionObject* object) {
    btDiscreteDynamicsWorld::removeCollisionObject(object);
    // The list holds plain pointers, so it must be rebuilt before its next use or it would still
    // name the removed object.
    notStaticStale = true;
}

void BulletWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    notStaticStale = true;
}

void BulletWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    notStaticStale = true;
}

void BulletWorld::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    notStaticStale = true;
}

void BulletWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        // Kinematic bodies are in this list too, but their motion is set from outside and not
        // predicted from velocities.
        if (body->isStaticOrKinematicObject()) continue;
        // The velocities are scaled by pow(1 - damping, step): by exactly 1 when both are zero.
        if (body->getLinearDamping() != btScalar(0) || body->getAngularDamping() != btScalar(0))
            body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void BulletWorld::createPredictiveContacts(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        // One body with a threshold is enough to run Bullet's pass for the whole world.
        if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0)) {
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
            return;
        }
    }
    // Without a motion threshold no body is swept; what the pass leaves is the reset hit fractions.
    releasePredictiveContacts();
    // A fraction of 1 lets a body travel its full step; a smaller one left from an earlier step
    // would cut it short.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(btScalar(1));
}

void BulletWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        // Bullet derives a kinematic body's velocity from its change of pose here, so this must
        // run for each one that is awake.
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

}  // namespace starlane
