/*
 * Limits the per-step passes to the bodies in m_nonStaticRigidBodies and gives resting objects
 * only a broadphase proxy. Neither pass here visits a resting object, so it must be placed before
 * it is added. After that its bounds change only if the caller refreshes them.
 */
#include "engine/physics/RestingStaticsWorld.h"

namespace Engine {

void RestingStaticsWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

void RestingStaticsWorld::updateAabbs() {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isActive()) updateSingleAabb(body);
    }
}

void RestingStaticsWorld::addRestingObject(btCollisionObject* object) {
    // Bounds are taken once, from the pose and shape of this moment, because updateAabbs does not
    // reach this object later.
    btVector3 lo, hi;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
    // The filter the stock addCollisionObject gives by default.
    object->setBroadphaseHandle(getBroadphase()->createProxy(lo, hi, object->getCollisionShape()->getShapeType(),
                                                             object, btBroadphaseProxy::DefaultFilter,
                                                             btBroadphaseProxy::AllFilter, m_dispatcher1));
}

void RestingStaticsWorld::removeRestingObject(btCollisionObject* object) {
    btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    if (!proxy) return;
    // Cached pairs are cleaned first, while the proxy they refer to still exists; the cleared
    // handle makes a second call return early.
    getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, m_dispatcher1);
    getBroadphase()->destroyProxy(proxy, m_dispatcher1);
    object->setBroadphaseHandle(nullptr);
}

} // namespace Engine
