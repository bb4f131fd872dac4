#pragma once
// Steers its object along a path on the scene's navigation mesh every frame
// (position and yaw), with the speed, acceleration, turn rate and stopping
// distance of its settings.
#include "engine/core/Component.h"
#include "engine/navigation/NavAgentMotor.h"

namespace Engine {

class NavMeshAgent : public Component {
public:
    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& o)
        : Component(o), updatePosition(o.updatePosition), updateRotation(o.updateRotation), radius(o.radius) {
        motor_.settings = o.motor_.settings;
    }

    float speed() const { return motor_.settings.speed; }
    void SetSpeed(float v) { motor_.settings.speed = v; }
    float angularSpeed() const { return motor_.settings.angularSpeed; }
    void SetAngularSpeed(float v) { motor_.settings.angularSpeed = v; }
    float acceleration() const { return motor_.settings.acceleration; }
    void SetAcceleration(float v) { motor_.settings.acceleration = v; }
    float stoppingDistance() const { return motor_.settings.stoppingDistance; }
    void SetStoppingDistance(float v) { motor_.settings.stoppingDistance = v; }
    bool autoBraking() const { return motor_.settings.autoBraking; }
    void SetAutoBraking(bool on) { motor_.settings.autoBraking = on; }
    bool updatePosition = true;
    bool updateRotation = true;
    float radius = 0.5f; // metres; how far the simulated position may lead the object before it is pulled back

    // The simulated position the agent steers from; the object follows it
    // while updatePosition is on.
    Vector3 nextPosition() const { return motor_.position(); }
    void SetNextPosition(Vector3 p) { motor_.SetPosition(p); }

    // False when no path leads towards it (or no navigation mesh exists).
    // A destination that moves is re-pathed at most kRepathsPerSecond times
    // a second; between two searches the path's end follows the target.
    static constexpr float kRepathsPerSecond = 4.0f;
    bool SetDestination(Vector3 target);
    long long pathSearches() const { return searches_; }
    Vector3 destination() const { return motor_.destination(); }
    float remainingDistance() const { return motor_.remainingDistance(); }
    bool hasPath() const { return motor_.hasPath(); }
    bool pathPending() const { return motor_.pathPending(); }
    NavMeshPathStatus pathStatus() const { return motor_.pathStatus(); }
    const NavMeshPath& path() const { return motor_.path(); }
    bool isStopped() const { return motor_.isStopped(); }
    void SetIsStopped(bool stopped) { motor_.SetStopped(stopped); }
    void ResetPath() { motor_.ResetPath(); }
    bool Warp(Vector3 position);
    Vector3 velocity() const { return motor_.velocity(); }
    bool isOnNavMesh() const { return onMesh_; }

    void OnEnable() override;
    void Update() override;

private:
    void Attach();

    NavAgentMotor motor_;
    bool onMesh_ = false;
    float lastSearchTime_ = -1e9f;
    long long searches_ = 0;
};

} // namespace Engine
