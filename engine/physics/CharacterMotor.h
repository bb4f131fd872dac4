#pragma once
// The kinematic character sweep behind CharacterController: a capsule that is
// moved, never pushed, sliding along what it hits, climbing steps up to its
// step offset and refusing ground steeper than its slope limit.
//
// Each piece of a move lifts the capsule by the step offset (when it stood on
// ground), sweeps it sideways, then lowers it by the lift plus the requested
// descent. Sideways motion never climbs by itself, so every gain in height
// comes from a lift that landed on walkable ground.
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace Engine {

// Bit values of the result of a move.
enum CollisionFlags : unsigned { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

struct ControllerHit {
    Vector3 point;
    Vector3 normal;
    Vector3 moveDirection; // of the whole move
    float moveLength = 0;  // of the whole move
    ColliderId collider;
    void* userData = nullptr;
};

struct CharacterMotorDef {
    Vector3 position;         // capsule centre, world space, metres
    float height = 2.0f;      // metres, end to end
    float radius = 0.5f;      // metres
    float slopeLimit = 45.0f; // degrees; steeper ground is a wall
    float stepOffset = 0.3f;  // metres of ledge climbed without jumping
    float skinWidth = 0.02f;  // metres kept between the capsule and what it touches
    float minMoveDistance = 0.0f;
    int layer = 0;
    void* userData = nullptr; // handed to whoever hits the capsule
};

class CharacterMotor {
public:
    CharacterMotor(PhysicsWorld& world, const CharacterMotorDef& def);
    ~CharacterMotor();
    CharacterMotor(const CharacterMotor&) = delete;
    CharacterMotor& operator=(const CharacterMotor&) = delete;

    // Moves by `displacement` (metres) over a frame of `dt` seconds; returns CollisionFlags bits.
    unsigned Move(Vector3 displacement, float dt);

    Vector3 position() const { return position_; }
    void SetPosition(Vector3 p); // teleport, no sweep
    Vector3 velocity() const { return velocity_; }
    bool isGrounded() const { return grounded_; }
    unsigned collisionFlags() const { return flags_; }
    const std::vector<ControllerHit>& hits() const { return hits_; } // of the last move

    float height() const { return def_.height; }
    float radius() const { return def_.radius; }
    void SetSize(float height, float radius);
    float slopeLimit() const { return def_.slopeLimit; }
    void SetSlopeLimit(float degrees);
    float stepOffset() const { return def_.stepOffset; }
    void SetStepOffset(float metres);
    void SetLayer(int layer);
    void SetEnabled(bool enabled);
    ColliderId collider() const { return collider_; }

private:
    struct PieceResult {
        unsigned flags = 0;
        bool landed = false;
        float groundHeight = 0.0f;
        Vector3 groundNormal;
    };
    PieceResult MovePiece(Vector3 horizontal, float vertical, float lift);
    std::optional<SweepHit> SweepTo(Vector3 target, float* travelled);
    void SlideHorizontal(Vector3 motion, PieceResult& out);
    void Recover();
    void Place(Vector3 p);
    void Report(const SweepHit& hit);
    bool Walkable(Vector3 normal) const;
    Vector3 SurfaceNormalAt(Vector3 point, Vector3 heading, Vector3 sweepNormal) const;

    PhysicsWorld& world_;
    CharacterMotorDef def_;
    ColliderId collider_;
    Vector3 position_;
    Vector3 velocity_;
    bool grounded_ = false;
    unsigned flags_ = 0;
    std::vector<ControllerHit> hits_;
    Vector3 moveDirection_;
    float moveLength_ = 0;
};

} // namespace Engine
