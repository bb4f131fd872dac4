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
        : Component(o), updatePosition(o.updatePosition), updateRotation(o.updateRotation) {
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

    // False when no path leads towards it (or no navigation mesh exists).
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return motor_.destination(); }
    float remainingDistance() const { return motor_.remainingDistance(); }
    bool hasPath() const { return motor_.hasPath(); }
    bool pathPending() const { return motor_.pathPending(); }
    NavMeshPathStatus pathStatus() const { return motor_.pathStatus(); }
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
};

} // namespace Engine
