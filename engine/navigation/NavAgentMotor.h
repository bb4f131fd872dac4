#pragma once
// The steering core of a navigation agent: follows the corners of a path on
// a NavMesh with a top speed, an acceleration, a turn rate and a stopping
// distance, braking so it comes to rest at the stopping distance.
#include "engine/navigation/NavMesh.h"

namespace Engine {

struct NavAgentSettings {
    float speed = 3.5f;            // metres per second
    float angularSpeed = 120.0f;   // degrees per second of yaw
    float acceleration = 8.0f;     // metres per second squared
    float stoppingDistance = 0.0f; // metres short of the destination to stop at
    bool autoBraking = true;
};

class NavAgentMotor {
public:
    explicit NavAgentMotor(const NavMesh* mesh = nullptr, Vector3 position = {});

    void SetNavMesh(const NavMesh* mesh) { mesh_ = mesh; }
    NavAgentSettings settings;

    // False (and no path) when no path reaches towards the destination.
    bool SetDestination(Vector3 destination);
    Vector3 destination() const { return destination_; }
    void ResetPath();
    // Moves to a point of the mesh at once; false when it is not near the mesh.
    bool Warp(Vector3 position);
    void SetStopped(bool stopped) { stopped_ = stopped; }
    // Moves the end of the current path to `destination` without a new
    // search (the target moved a little since the last one).
    void FollowDestination(Vector3 destination);
    // Sets the simulated position, on or off the mesh (the object pulls it back).
    void SetPosition(Vector3 p) { position_ = p; }
    bool isStopped() const { return stopped_; }

    void Step(float dt);

    Vector3 position() const { return position_; }
    Vector3 velocity() const { return velocity_; }
    float yaw() const { return yaw_; } // degrees, 0 = +Z
    void SetYaw(float degrees) { yaw_ = degrees; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; } // paths are computed when asked
    NavMeshPathStatus pathStatus() const { return path_.status; }
    const NavMeshPath& path() const { return path_; }
    // Along the path from the agent to the end; infinity without a path.
    float remainingDistance() const;

private:
    const NavMesh* mesh_;
    Vector3 position_, velocity_, destination_;
    float yaw_ = 0.0f;
    NavMeshPath path_;
    std::size_t nextCorner_ = 0;
    bool hasPath_ = false;
    bool stopped_ = false;
};

} // namespace Engine
