#pragma once
// Private to the physics module: Bullet's dynamics world, minus the passes
// it makes over every collision object on every step. A forest of placed
// pieces is tens of thousands of static objects that never move, and the
// stock passes (kinematic state, bounds, simulation islands) read each of
// them to find that out.
#include <btBulletDynamicsCommon.h>

namespace Engine {

class RestingStaticsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Only bodies can be kinematic bodies: the stock pass upcasts every object.
    void saveKinematicState(btScalar timeStep) override;
    // Only what the step itself moves, the awake bodies. Static and
    // kinematic collision objects are never moved by the step, and every
    // pose change made between steps refreshes that object's bounds where
    // it is made (see PhysicsWorld).
    void updateAabbs() override;

    // A resting object (static, asleep) joins the broadphase, so bodies,
    // rays, sweeps and overlaps meet it as any other, but not the object
    // list the step walks. Bullet keeps static objects out of its islands
    // and solver bodies already: their island tag and companion id stay at
    // "none" as the stock pass would set them each step.
    void addRestingObject(btCollisionObject* object);
    void removeRestingObject(btCollisionObject* object);
};

} // namespace Engine
