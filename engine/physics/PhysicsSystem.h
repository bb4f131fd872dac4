#pragma once
// The scene side of physics: owns the PhysicsWorld of a World, keeps
// colliders on their transforms and bodies' transforms on their bodies, steps
// the simulation on the engine's fixed step and delivers the contact and
// trigger hooks to the components of both objects after each step.
// Add one per world: world.AddSystem<PhysicsSystem>().
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

class Collider;
class Joint;
class Rigidbody;

class PhysicsSystem : public EngineSystem, private TransformObserver {
public:
    PhysicsSystem() = default;
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    PhysicsWorld& world() { return world_; }
    const PhysicsWorld& world() const { return world_; }
    // The current world's system, or null (logged once per caller that needs it).
    static PhysicsSystem* Current();

    void FixedStep(float dt) override;

    // Ignoring outlives a collider's handle: it is applied again whenever
    // either collider is rebuilt (trigger switch, body attached or removed).
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool IsIgnoringCollision(const Collider& a, const Collider& b) const;

    // Called by the components.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& r);
    void Unregister(Rigidbody& r);
    void Register(Joint& j);
    void Unregister(Joint& j);
    void ApplyIgnores(Collider& c);
    // The collider's physics side was made again: the next step syncs it
    // even if its transform and layer look as they were.
    void Resync(const Collider& c);
    // Rebuilds the colliders whose attached body is (or was) `body`.
    void RebindColliders(GameObject& root);

private:
    void SyncBeforeStep();
    void WriteBackBodies();
    void DeliverEvents();

    // The colliders of one transform, which tells this system of its every
    // change: a step syncs only those told of since the last, never the tens
    // of thousands of resting ones.
    struct Watched {
        std::vector<Collider*> colliders;
        bool queued = false;
    };
    void TransformChanged(std::uint32_t slot) override;

    PhysicsWorld world_;
    std::vector<Watched> watched_;
    std::vector<std::uint32_t> freeWatched_;
    std::vector<std::uint32_t> changed_; // watched slots to sync before the next step
    std::vector<Rigidbody*> bodies_;
    std::vector<Joint*> joints_;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> ignored_;
};

} // namespace Engine
