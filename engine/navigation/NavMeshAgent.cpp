/*
 * Runs a motor from a component's frame and copies its result to the transform. OnEnable puts the
 * motor on the current navigation mesh; if that fails, SetDestination and Warp try again, and
 * Update does nothing until the agent is on the mesh.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavigationSystem.h"

namespace Engine {

void NavMeshAgent::Attach() {
    NavigationSystem* nav = NavigationSystem::Current();
    const NavMesh* mesh = nav ? nav->navMesh() : nullptr;
    motor_.SetNavMesh(mesh);
    // Warp samples the motor's mesh, so SetNavMesh has to come first. It also clears any path.
    onMesh_ = mesh && motor_.Warp(transform().position());
    if (!onMesh_) Log::Warning("NavMeshAgent on '" + gameObject().name() + "' is not close to a navigation mesh");
}

void NavMeshAgent::OnEnable() {
    Attach();
    motor_.SetYaw(transform().eulerAngles().y);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!onMesh_) Attach();
    if (!onMesh_) return false;
    const float now = Time::time();
    // At 4 searches a second, a call within 0.25 s of the last search only moves the path's end.
    // An agent without a path searches at once.
    if (motor_.hasPath() && now - lastSearchTime_ < 1.0f / kRepathsPerSecond) {
        motor_.FollowDestination(target);
        return true;
    }
    lastSearchTime_ = now;
    ++searches_;
    return motor_.SetDestination(target);
}

bool NavMeshAgent::Warp(Vector3 p) {
    if (!onMesh_) Attach();
    if (!motor_.Warp(p)) return false;
    onMesh_ = true;
    transform().SetPosition(motor_.position());
    return true;
}

void NavMeshAgent::Update() {
    if (!onMesh_) return;
    motor_.Step(Time::deltaTime());
    const Quaternion facing = Quaternion::Euler(0, motor_.yaw(), 0);
    if (updatePosition && updateRotation)
        transform().SetPositionAndRotation(motor_.position(), facing);
    else if (updatePosition)
        transform().SetPosition(motor_.position());
    else if (updateRotation)
        transform().SetRotation(facing);
}

} // namespace Engine
