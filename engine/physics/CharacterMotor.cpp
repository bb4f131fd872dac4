/*
 * Moves an upright capsule through the physics world by sweeping it and sliding along what it
 * meets. Move first pushes the capsule out of overlaps, then cuts the displacement into pieces,
 * and MovePiece raises, slides and lowers the capsule for each. SweepTo makes the individual
 * motions and Place writes the position, while hits_ gathers the contacts of the current move. The
 * grounded_ state left by one piece decides whether the next may climb a step.
 */
#include "engine/physics/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "base/math/Mathf.h"

namespace Engine {

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

ShapeDef CapsuleShape(float height, float radius) {
    ShapeDef s;
    s.type = ShapeType::Capsule;
    s.radius = radius;
    // A capsule cannot be shorter than its two caps: height 0.6 with radius 0.5 becomes 1.0, a
    // sphere.
    s.height = std::max(height, 2.0f * radius);
    return s;
}

} // namespace

CharacterMotor::CharacterMotor(PhysicsWorld& world, const CharacterMotorDef& def)
    : world_(world), def_(def), position_(def.position) {
    // The negated comparison also catches NaN, which would pass a plain test for <= 0.
    if (!(def_.radius > 0.0f) || !std::isfinite(def_.radius)) {
        Log::Error("CharacterMotor: radius must be positive; using 0.5");
        def_.radius = 0.5f;
    }
    if (!std::isfinite(def_.height)) def_.height = 2.0f;
    def_.stepOffset = std::max(0.0f, def_.stepOffset);
    def_.skinWidth = std::max(0.001f, def_.skinWidth);
    ColliderDef c;
    c.shape = CapsuleShape(def_.height, def_.radius);
    c.pose.position = position_;
    c.layer = def_.layer;
    c.userData = def_.userData;
    collider_ = world_.CreateCollider(c, true);
}

CharacterMotor::~CharacterMotor() { world_.DestroyCollider(collider_); }

// Keeps position_ and the collider's pose equal; sweeps and overlap tests work on the collider, so
// changing only one would make them start from the wrong place.
void CharacterMotor::Place(Vector3 p) {
    position_ = p;
    world_.SetColliderPose(collider_, {p, Quaternion::Identity()});
}

void CharacterMotor::SetPosition(Vector3 p) {
    if (!Finite(p)) {
        Log::Error("CharacterMotor: position must be finite");
        return;
    }
    Place(p);
}

// Bad values leave the old size whole. The centre stays put, so a capsule made 1 metre taller
// reaches half a metre further down.
void CharacterMotor::SetSize(float height, float radius) {
    if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(height)) {
        Log::Error("CharacterMotor: capsule size refused");
        return;
    }
    def_.height = height;
    def_.radius = radius;
    world_.SetColliderShape(collider_, CapsuleShape(height, radius));
}

void CharacterMotor::SetSlopeLimit(float degrees) { def_.slopeLimit = Mathf::Clamp(degrees, 0.0f, 180.0f); }
void CharacterMotor::SetStepOffset(float metres) { def_.stepOffset = std::max(0.0f, metres); }
void CharacterMotor::SetLayer(int layer) { world_.SetColliderLayer(collider_, layer); }
void CharacterMotor::SetEnabled(bool enabled) { world_.SetColliderEnabled(collider_, enabled); }

// The extra 0.01 degrees lets ground exactly at the limit pass despite rounding in the angle.
bool CharacterMotor::Walkable(Vector3 n) const { return Vector3::Angle(Vector3::Up(), n) <= def_.slopeLimit + 0.01f; }

void CharacterMotor::Report(const SweepHit& hit) {
    hits_.push_back({hit.point, hit.normal, moveDirection_, moveLength_, hit.collider, hit.userData});
}

std::optional<SweepHit> CharacterMotor::SweepTo(Vector3 target, float* travelled) {
    const Vector3 delta = target - position_;
    const float length = delta.Magnitude();
    if (travelled) *travelled = 0.0f;
    // Too short to give a dependable direction; the capsule stays and no contact is reported.
    if (length < 1e-6f) return std::nullopt;
    // The sweep reaches a skin further than the move, so a surface within the
    // skin counts as touched even when the move itself is shorter than the gap.
    const Vector3 dir = delta / length;
    const float reach = length + def_.skinWidth;
    std::optional<SweepHit> hit = world_.SweepCollider(collider_, position_ + dir * reach);
    float travel = length;
    // Stops a skin short of the surface and never moves backwards. With length 1 and skin 0.02 the
    // reach is 1.02; a hit at fraction 0.5 gives 0.51 - 0.02 = 0.49. A hit within the last 0.02 is
    // still returned though the full length was travelled.
    if (hit) travel = std::clamp(hit->fraction * reach - def_.skinWidth, 0.0f, length);
    Place(position_ + dir * travel);
    if (travelled) *travelled = travel;
    return hit;
}

// Pushes the capsule out of whatever it overlaps, summing all pushes of a pass before moving.
// Leaving one surface can press it into another, so it looks again, at most four times.
void CharacterMotor::Recover() {
    for (int i = 0; i < 4; ++i) {
        const std::vector<Penetration> found = world_.Penetrations(collider_);
        Vector3 push;
        for (const Penetration& p : found)
            if (p.depth > 0.0f) push += p.normal * (p.depth + def_.skinWidth * 0.5f);
        if (push.SqrMagnitude() < 1e-10f) return;
        Place(position_ + push);
    }
}

void CharacterMotor::SlideHorizontal(Vector3 motion, PieceResult& out) {
    for (int i = 0; i < 4 && motion.SqrMagnitude() > 1e-10f; ++i) {
        float travelled = 0.0f;
        const float length = motion.Magnitude();
        std::optional<SweepHit> hit = SweepTo(position_ + motion, &travelled);
        if (!hit) return;
        out.flags |= CollisionSides;
        Report(*hit);
        // Only the part not yet travelled is redirected. Of (1, 0, 0) stopped after 0.4, (0.6, 0,
        // 0) is left; against a wall at 45 degrees with normal (-0.71, 0, -0.71) it becomes about
        // (0.3, 0, -0.3).
        motion = motion * std::max(0.0f, 1.0f - travelled / length);
        // The normal is flattened so that a leaning surface cannot turn sideways motion into a
        // climb. If nothing horizontal remains there is no wall to slide along, and the slide
        // ends.
        Vector3 wall{hit->normal.x, 0.0f, hit->normal.z};
        if (wall.SqrMagnitude() < 1e-8f) return;
        wall = wall.Normalized();
        motion -= wall * Vector3::Dot(motion, wall);
    }
}

Vector3 CharacterMotor::SurfaceNormalAt(Vector3 point, Vector3 heading, Vector3 sweepNormal) const {
    // A sweep that lands on a ledge reports the normal of the edge, not of
    // the ground behind it; a short ray just ahead of the contact reads the ground.
    const Vector3 ahead = heading.SqrMagnitude() > 0.0f ? heading.Normalized() * 0.02f : Vector3{};
    // The ray runs from 0.1 above the contact to 0.2 below it. The motor's own capsule can lie in
    // its way and is skipped.
    for (const QueryHit& h : world_.RaycastAll(point + ahead + Vector3::Up() * 0.1f, Vector3::Down(), 0.3f,
                                               PhysicsWorld::kAllLayers, QueryTriggerInteraction::Ignore))
        if (h.collider != collider_) return h.normal;
    return sweepNormal;
}

// One cycle of rise, slide and descent. `lift` is extra height used to clear a step and is taken
// back at the end; `vertical` is the real motion, positive upwards.
CharacterMotor::PieceResult CharacterMotor::MovePiece(Vector3 horizontal, float vertical, float lift) {
    PieceResult out;
    const float up = std::max(vertical, 0.0f);
    float raised = 0.0f;
    if (up + lift > 0.0f) {
        std::optional<SweepHit> hit = SweepTo(position_ + Vector3::Up() * (up + lift), &raised);
        if (hit) {
            Report(*hit);
            // Only a rise asked for by the motion itself counts as hitting a ceiling; one met
            // purely by the step lift sets no flag.
            if (up > 0.0f && raised < up + def_.skinWidth) out.flags |= CollisionAbove;
        }
    }
    // Only the lift that was really gained is undone. With vertical -0.1, lift 0.3 and a ceiling
    // after 0.2, lifted is 0.2 and the capsule then goes down by 0.3.
    const float lifted = std::max(0.0f, raised - up);
    SlideHorizontal(horizontal, out);
    const float down = std::max(-vertical, 0.0f) + lifted;
    if (down > 0.0f) {
        std::optional<SweepHit> hit = SweepTo(position_ + Vector3::Down() * down, nullptr);
        if (hit) {
            Report(*hit);
            // Anything less steep than about 87 degrees counts as a landing here; the slope limit
            // is applied by Move, and only to pieces that tried a step.
            if (hit->normal.y > 0.05f) {
                out.flags |= CollisionBelow;
                out.landed = true;
                out.groundHeight = hit->point.y;
                out.groundNormal = SurfaceNormalAt(hit->point, horizontal, hit->normal);
            } else {
                out.flags |= CollisionSides;
            }
        }
    }
    return out;
}

unsigned CharacterMotor::Move(Vector3 displacement, float dt) {
    // Cleared before the early returns, so an ignored move never leaves the contacts of an earlier
    // one behind.
    hits_.clear();
    if (!Finite(displacement)) {
        Log::Error("CharacterMotor: displacement must be finite; move ignored");
        return flags_ = CollisionNone;
    }
    const Vector3 start = position_;
    moveLength_ = displacement.Magnitude();
    moveDirection_ = moveLength_ > 0.0f ? displacement / moveLength_ : Vector3{};
    // A move this short is not swept: flags_ and grounded_ keep their last values, so a resting
    // character stays grounded.
    if (moveLength_ < def_.minMoveDistance) {
        velocity_ = {};
        return flags_;
    }
    Recover();
    const Vector3 horizontal{displacement.x, 0.0f, displacement.z};
    // Pieces no longer than the radius keep each lift-slide-lower cycle on one ledge or slope.
    const int pieces = std::clamp(static_cast<int>(std::ceil(horizontal.Magnitude() / def_.radius)), 1, 64);
    unsigned flags = 0;
    for (int i = 0; i < pieces; ++i) {
        const Vector3 h = horizontal / static_cast<float>(pieces);
        const float v = displacement.y / static_cast<float>(pieces);
        // Stepping needs ground under the previous piece or move, so a capsule in the air cannot
        // climb ledges.
        const bool mayStep = grounded_ && h.SqrMagnitude() > 0.0f && def_.stepOffset > 0.0f;
        const Vector3 before = position_;
        const std::size_t hitsBefore = hits_.size();
        PieceResult r = MovePiece(h, v, mayStep ? def_.stepOffset : 0.0f);
        // Height of the capsule's bottom before the piece, against which the ledge is measured.
        // With feet at 0, step 0.3 and skin 0.02, a ledge at 0.31 is accepted and one at 0.35 is
        // retried without the lift.
        const float feet = before.y - def_.height * 0.5f;
        if (mayStep && r.landed &&
            (!Walkable(r.groundNormal) || r.groundHeight - feet > def_.stepOffset + def_.skinWidth)) {
            // The lift put the capsule on ground too steep to stand on, or on a
            // ledge higher than a step: take the piece again without it.
            Place(before);
            // Drops the contacts of the abandoned attempt, which would otherwise be reported
            // beside those of the second.
            hits_.resize(hitsBefore);
            r = MovePiece(h, v, 0.0f);
        }
        // grounded_ follows the last piece while flags gathers all of them, so a capsule that
        // leaves a ledge midway returns CollisionBelow yet ends ungrounded.
        grounded_ = (r.flags & CollisionBelow) != 0;
        flags |= r.flags;
    }
    if (!(flags & CollisionBelow)) grounded_ = false;
    // Measured from the real change of position, so blocked motion does not count, while the push
    // from Recover does.
    velocity_ = dt > 0.0f ? (position_ - start) / dt : Vector3{};
    flags_ = flags;
    return flags;
}

} // namespace Engine
