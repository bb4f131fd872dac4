/*
 * Simulates an agent that walks the corners of a path. SetDestination gets the path from the mesh
 * and picks the corner to aim at; each Step then bends the velocity towards that corner, spends
 * the distance covered along the corners and turns the yaw after the velocity. Without a path, or
 * while stopped, the velocity runs down to zero. nextCorner_ indexes path_, so the two have to
 * change together.
 */
#include "engine/navigation/NavAgentMotor.h"

#include <cmath>
#include <limits>
#include <optional>

#include "base/math/Mathf.h"

namespace Engine {

NavAgentMotor::NavAgentMotor(const NavMesh* mesh, Vector3 position) : mesh_(mesh), position_(position) {}

bool NavAgentMotor::SetDestination(Vector3 destination) {
    // Stored before the search, so destination() reports the last request even when it failed.
    destination_ = destination;
    if (!mesh_) return false;
    NavMeshPath p = mesh_->CalculatePath(position_, destination);
    if (p.status == NavMeshPathStatus::PathInvalid) {
        ResetPath();
        path_.status = NavMeshPathStatus::PathInvalid;
        return false;
    }
    path_ = std::move(p);
    // Corner 0 is the start itself, so the agent aims at corner 1 unless the path has a single
    // corner.
    nextCorner_ = path_.corners.size() > 1 ? 1 : 0;
    hasPath_ = true;
    return true;
}

void NavAgentMotor::FollowDestination(Vector3 destination) {
    // A target that stands still (or barely moves) keeps the end it has: no
    // mesh query every frame for every chaser.
    if (hasPath_ && (destination - destination_).SqrMagnitude() < 0.05f * 0.05f) return;
    // Updated only after the check above, so small moves add up: at 2 cm per call the third call,
    // 6 cm away, gets through.
    destination_ = destination;
    if (!hasPath_ || path_.corners.empty()) return;
    if (std::optional<Vector3> onMesh = mesh_ ? mesh_->SamplePosition(destination, 2.0f) : std::nullopt)
        path_.corners.back() = *onMesh;
}

void NavAgentMotor::ResetPath() {
    path_ = {};
    nextCorner_ = 0;
    hasPath_ = false;
}

// A failed warp leaves position, velocity and path as they were.
bool NavAgentMotor::Warp(Vector3 p) {
    if (!mesh_) return false;
    std::optional<Vector3> onMesh = mesh_->SamplePosition(p, 2.0f);
    if (!onMesh) return false;
    position_ = *onMesh;
    velocity_ = {};
    ResetPath();
    return true;
}

float NavAgentMotor::remainingDistance() const {
    if (!hasPath_) return std::numeric_limits<float>::infinity();
    float d = 0.0f;
    Vector3 from = position_;
    for (std::size_t i = nextCorner_; i < path_.corners.size(); ++i) {
        d += Vector3::Distance(from, path_.corners[i]);
        from = path_.corners[i];
    }
    return d;
}

void NavAgentMotor::Step(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    Vector3 desired;
    if (hasPath_ && !stopped_ && nextCorner_ < path_.corners.size()) {
        const float remaining = remainingDistance();
        const float toStop = remaining - settings.stoppingDistance;
        if (toStop > 1e-3f) {
            // The braking speed is sqrt(2 * acceleration * distance). At 8 m/s² it is 4 m/s with 1
            // m left, still above a top speed of 3.5, and 2 m/s with 0.25 m left. It applies on
            // the last leg only.
            float speed = settings.speed;
            // Brake so that the acceleration can still stop the agent at the stopping distance.
            if (settings.autoBraking && nextCorner_ + 1 >= path_.corners.size())
                speed = std::min(speed, std::sqrt(2.0f * settings.acceleration * toStop));
            const Vector3 toCorner = path_.corners[nextCorner_] - position_;
            if (toCorner.SqrMagnitude() > 1e-8f) desired = toCorner.Normalized() * speed;
        }
    }
    velocity_ = Vector3::MoveTowards(velocity_, desired, settings.acceleration * dt);
    float step = velocity_.Magnitude() * dt;
    // Walk the step along the path so corners are never cut.
    while (hasPath_ && !stopped_ && step > 0.0f && nextCorner_ < path_.corners.size()) {
        const Vector3 corner = path_.corners[nextCorner_];
        const float toCorner = Vector3::Distance(position_, corner);
        const bool last = nextCorner_ + 1 == path_.corners.size();
        // On the last leg the agent may go only as far as the stopping distance allows; on earlier
        // legs it may go right up to the corner.
        const float limit = last ? std::max(0.0f, remainingDistance() - settings.stoppingDistance) : toCorner;
        if (step < limit || (last && limit <= 0.0f)) {
            if (toCorner > 0.0f) position_ += (corner - position_) * (std::min(step, limit) / toCorner);
            step = 0.0f;
            break;
        }
        if (last) {
            position_ += (corner - position_) * (limit / std::max(toCorner, 1e-6f));
            velocity_ = {};
            step = 0.0f;
            break;
        }
        // With the corner 0.1 m away and a step of 0.25 m, the agent lands on the corner and the
        // remaining 0.15 m goes into the next leg.
        position_ = corner;
        step -= toCorner;
        ++nextCorner_;
    }
    if (!hasPath_ || stopped_) position_ += velocity_ * dt;
    const Vector3 flat{velocity_.x, 0.0f, velocity_.z};
    if (flat.SqrMagnitude() > 1e-6f) {
        // atan2(x, z) measures from +Z towards +X, so moving along +X gives 90 degrees.
        const float target = std::atan2(flat.x, flat.z) * Mathf::Rad2Deg;
        yaw_ = Mathf::MoveTowardsAngle(yaw_, target, settings.angularSpeed * dt);
    }
}

} // namespace Engine
