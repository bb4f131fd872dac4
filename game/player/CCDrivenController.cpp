/*
 * On the owner's side, each update first moves the capsule by the velocity left from the step
 * before, then publishes the result to the hub, and last works out the next velocity for a ladder,
 * the ground or the air. The hub asks the TryStart and TryStop methods before an activity changes;
 * a granted jump adds its speed to m_CurrentVelocity for the next move. Capsule hits supply the
 * surface normal for slopes and sliding, and triggers keep the hub's list of near ladders. The two
 * SerializeState methods carry the state to other clients, where RemoteStep eases the copy towards
 * it.
 */
#include "game/player/CCDrivenController.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "base/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/InventoryController.h"
#include "net/client/StreamReader.h"
#include "net/client/StreamWriter.h"

using namespace Engine;

namespace Emberwild {
namespace {

// Keeps diagonals from being faster: (1, 1) has length 1.41 and becomes about (0.71, 0.71).
// Shorter input stays as it is, so a half push still gives half speed.
Vector2 ClampedInput(const PlayerEventHandler& hub) {
    Vector2 input = hub.MovementInput.Get();
    if (input.Magnitude() > 1.0f) input = input.Normalized();
    return input;
}

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A zero normal has no direction to measure, so it counts as level ground.
float SurfaceAngle(Vector3 normal) {
    return normal.SqrMagnitude() == 0.0f ? 0.0f : Vector3::Angle(Vector3::Up(), normal);
}

} // namespace

bool CCDrivenController::InventoryIsOpen() {
    const InventoryController* inventory = InventoryController::Instance();
    return inventory && !inventory->IsClosed();
}

// From v² = 2gh: with gravity 20 and a height of 1, the speed is √40, about 6.3 units per second.
float CCDrivenController::CalculateJumpSpeed(float heightToReach) const {
    return std::sqrt(2.0f * m_Gravity * heightToReach);
}

bool CCDrivenController::CheckForObstacles(bool checkAbove, float maxDistance) const {
    if (!m_Controller) return false;
    const CharacterController& cc = *m_Controller;
    const Vector3 base = transform().position() + cc.center();
    const float half = std::max(0.0f, cc.height() * 0.5f - cc.radius());
    const Vector3 origin = checkAbove ? base + Vector3::Up() * half : base - Vector3::Up() * half;
    RaycastHit hit;
    // The cast starts inside the capsule itself; the engine's sphere casts skip the collider they start in.
    return Physics::SphereCast(origin, cc.radius(), checkAbove ? Vector3::Up() : Vector3::Down(), hit, maxDistance,
                               Physics::AllLayers, QueryTriggerInteraction::Ignore);
}

void CCDrivenController::Start() {
    PlayerEventHandler* hub = Player();
    if (!m_Controller) m_Controller = GetComponent<CharacterController>();
    if (!m_Controller || !hub) return;
    // Taken before any crouch can change the capsule; TryStop_Crouch returns to this height.
    m_UncrouchedHeight = m_Controller->height();
    hub->Jump.AddStartTryer(BindTo<bool()>(this, &CCDrivenController::TryStart_Jump));
    hub->Run.AddStartTryer(BindTo<bool()>(this, &CCDrivenController::TryStart_Run));
    hub->Crouch.AddStartTryer(BindTo<bool()>(this, &CCDrivenController::TryStart_Crouch));
    hub->Crouch.AddStopTryer(BindTo<bool()>(this, &CCDrivenController::TryStop_Crouch));
    hub->Sleep.AddStopListener(BindTo<void()>(this, 1, [this] { m_CurrentVelocity = Vector3::Zero(); }));
}

void CCDrivenController::Update() {
    if (!m_IsMine) {
        RemoteStep();
        return;
    }
    PlayerEventHandler* hub = Player();
    if (hub && m_Controller) OwnerStep(*hub, *m_Controller);
}

void CCDrivenController::OwnerStep(PlayerEventHandler& hub, CharacterController& cc) {
    // The velocity comes from the previous step, or from a jump granted since then.
    m_LastCollisionFlags = cc.Move(m_CurrentVelocity * Time::deltaTime());
    if ((m_LastCollisionFlags & kCollidedBelow) != 0 && !m_PreviouslyGrounded) {
        // The jump has to end here, because the ground branch below leaves the velocity alone
        // while Jump is active.
        if (hub.Jump.Active()) hub.Jump.ForceStop();
        // The hub still holds the velocity of the step before, which is the falling speed. Setting
        // hub.Velocity first would report the speed left after the ground stopped the fall.
        hub.Land.Send(std::fabs(hub.Velocity.Get().y));
    }
    hub.IsGrounded.Set(cc.isGrounded());
    hub.Velocity.Set(cc.velocity());
    PurgeLadders(hub);
    // A near ladder wins over both ground and air, so gravity does not act on the player there.
    if (!hub.NearLadders.empty()) {
        if (hub.Walk.Active()) hub.Walk.ForceStop();
        if (hub.Run.Active()) hub.Run.ForceStop();
        // Standing up needs headroom and time since the last toggle, so this is a request that may
        // be refused, unlike the forced stops around it.
        if (hub.Crouch.Active()) hub.Crouch.TryStop();
        if (hub.Jump.Active() && m_JumpedFrom == JumpedFrom::Ground) hub.Jump.ForceStop();
        UpdateLadderMovement(hub);
    } else if (cc.isGrounded()) {
        // UpdateMovement would replace the whole velocity and lose the upward speed of a jump that
        // still reads as grounded.
        if (!hub.Jump.Active()) UpdateMovement(hub, cc);
    } else {
        if (hub.Walk.Active()) hub.Walk.ForceStop();
        if (hub.Run.Active()) hub.Run.ForceStop();
        UpdateFalling(hub);
    }
    // Set last, since both the landing check and UpdateFalling compare against the previous step.
    m_PreviouslyGrounded = cc.isGrounded();
}

void CCDrivenController::CalculateDesiredVelocity(PlayerEventHandler& hub) {
    const Vector2 input = ClampedInput(hub);
    if (input.SqrMagnitude() == 0.0f) {
        m_DesiredSpeed = 0.0f;
        m_DesiredVelocity = Vector3::Zero();
        return;
    }
    const Vector3 direction = transform().TransformDirection({input.x, 0.0f, input.y});
    m_DesiredSpeed = m_ForwardSpeed * hub.MovementSpeedFactor.Get();
    // Later lines win: backward beats sideways, and sideways beats forward, so moving diagonally
    // back uses the backward speed. The hub's speed factor counts only when moving straight ahead.
    if (input.x != 0.0f) m_DesiredSpeed = m_SidewaysSpeed;
    if (input.y < 0.0f) m_DesiredSpeed = m_BackwardSpeed;
    if (hub.Run.Active() && (m_DesiredSpeed == m_ForwardSpeed || m_DesiredSpeed == m_SidewaysSpeed))
        m_DesiredSpeed *= m_RunSpeedMultiplier;
    if (hub.Crouch.Active()) m_DesiredSpeed *= m_CrouchSpeedMultiplier;
    m_DesiredVelocity = direction * m_DesiredSpeed;
}

void CCDrivenController::UpdateMovement(PlayerEventHandler& hub, CharacterController& cc) {
    CalculateDesiredVelocity(hub);
    const Vector3 velocity = InventoryIsOpen() ? Vector3::Zero() : m_DesiredVelocity;
    const float angle = SurfaceAngle(m_LastSurfaceNormal);
    // The curve is read at the slope's share of the slope limit: 22.5 degrees under a limit of 45
    // reads it at 0.5. The floor of 1 keeps a zero limit from dividing by zero.
    m_CurrentVelocity = velocity * m_SlopeMultiplier.Evaluate(angle / std::max(cc.slopeLimit(), 1.0f));

    // Measured before the slide and the downward speed are added, so sliding while standing still
    // does not count as walking. The threshold is squared: 0.1 means about 0.32 units per second.
    const float speedSq = m_CurrentVelocity.SqrMagnitude();
    if (!hub.Walk.Active() && speedSq > 0.1f && !hub.Run.Active()) hub.Walk.ForceStart();
    if (hub.Walk.Active() && (speedSq < 0.1f || hub.Run.Active())) hub.Walk.ForceStop();
    if (hub.Run.Active() && (hub.Stamina.Get() == 0.0f || hub.MovementInput.Get().y < 0.0f || m_DesiredSpeed == 0.0f))
        hub.Run.ForceStop();

    if (m_EnableSliding) {
        const float dt = Time::deltaTime();
        // Normal plus down points downhill. At 40 degrees its horizontal part is sin 40°, about
        // 0.64, so with a sliding speed of 15 the slide gains about 9.6 units per second each
        // second. At or below the limit it fades out instead of stopping at once.
        if (angle > m_SlideLimit)
            m_SlideVelocity += (m_LastSurfaceNormal + Vector3::Down()) * m_SlidingSpeed * dt;
        else
            m_SlideVelocity = Vector3::Lerp(m_SlideVelocity, Vector3::Zero(), std::min(1.0f, dt * 10.0f));
        m_CurrentVelocity += m_SlideVelocity;
    }
    // Replaces the vertical speed, the slide's share included, with a small push down that keeps
    // the capsule in contact with the ground.
    if (!hub.Jump.Active()) m_CurrentVelocity.y = -m_AntiBumpFactor;
}

void CCDrivenController::UpdateFalling(PlayerEventHandler& hub) {
    const float dt = Time::deltaTime();
    // On the first step off an edge, drops the downward speed held on the ground so the fall
    // starts from zero. A jump keeps its upward speed.
    if (m_PreviouslyGrounded && !hub.Jump.Active()) m_CurrentVelocity.y = 0.0f;
    // The desired velocity is not recomputed in the air: it is the one from the last ground or
    // ladder step. At 4 units per second and a share of 0.15 it adds 0.6 per second.
    m_CurrentVelocity += m_DesiredVelocity * m_AirControl * dt;
    m_CurrentVelocity.y -= m_Gravity * dt;
}

void CCDrivenController::UpdateLadderMovement(PlayerEventHandler& hub) {
    // OwnerStep has just purged the list and found it not empty, which front() relies on.
    const Transform& ladder = hub.NearLadders.front()->transform();
    const Vector2 input = ClampedInput(hub);
    Vector3 desired;
    if (!InventoryIsOpen()) {
        const float f = Vector3::Dot(hub.LookDirection.Get(), ladder.forward());
        // With feet on the ground, moving against the ladder's forward direction means walking
        // away from it, so the player walks at 3 units per second at full input instead of
        // climbing.
        const bool steppingOff =
            hub.IsGrounded.Get() && ((input.y > 0.0f && f < 0.0f) || (input.y < 0.0f && f >= 0.0f));
        if (steppingOff) {
            desired = transform().forward() * input.y * 3.0f;
        } else {
            // Flips the sideways part when the player looks against the ladder's forward, so right
            // input still moves to the player's right.
            const float s = f >= 0.0f ? 1.0f : -1.0f;
            const Vector3 v = hub.LookDirection.Get() * input.y * m_SpeedOnLadder +
                              ladder.right() * (s * input.x * m_SpeedOnLadder * 0.5f);
            const Vector3 right = ladder.right();
            const Vector3 p = right.SqrMagnitude() == 0.0f ? v : Vector3::ProjectOnPlane(v, right);
            const Vector3 up = v.y < 0.0f ? -ladder.up() : ladder.up();
            // Turns the movement so that its part without the sideways share lines up with the
            // ladder, up or down depending on where the look and input point. Looking slightly
            // upward and pressing forward therefore climbs straight up.
            desired = Quaternion::FromToRotation(p, up) * v;
            // Adds one unit per second along the ladder's forward while there is input; a jump off
            // the ladder goes the opposite way.
            if (input.SqrMagnitude() > 0.0f) desired += ladder.forward().Normalized();
        }
    }
    m_DesiredVelocity = desired;
    m_CurrentVelocity = desired;
}

bool CCDrivenController::TryStart_Run() {
    const PlayerEventHandler* hub = Player();
    return hub && m_EnableRunning && !InventoryIsOpen() && hub->Stamina.Get() > 0.0f &&
           hub->MovementInput.Get().y > 0.0f && hub->IsGrounded.Get() && !hub->Crouch.Active() && !hub->Aim.Active();
}

bool CCDrivenController::TryStart_Jump() {
    PlayerEventHandler* hub = Player();
    if (!hub || !m_EnableJumping || hub->Stamina.Get() <= 5.0f) return false;
    PurgeLadders(*hub);
    const bool ladderNear = !hub->NearLadders.empty();
    if (!hub->IsGrounded.Get() && !ladderNear) return false;
    // A crouched player must be able to stand first, so a low ceiling or a crouch toggled a moment
    // ago refuses the jump.
    if (hub->Crouch.Active() && !hub->Crouch.TryStop()) return false;
    const Vector3 direction = ladderNear ? -hub->NearLadders.front()->transform().forward() : Vector3::Up();
    // Clears the downward speed held on the ground, which would otherwise be taken off the jump.
    m_CurrentVelocity.y = 0.0f;
    float speed = 0.0f;
    if (ladderNear) {
        speed = m_JumpSpeedFromLadder;
        m_JumpedFrom = JumpedFrom::Ladder;
    } else {
        speed = CalculateJumpSpeed(m_JumpHeight);
        m_JumpedFrom = JumpedFrom::Ground;
    }
    m_CurrentVelocity += direction * speed;
    return true;
}

bool CCDrivenController::TryStart_Crouch() {
    PlayerEventHandler* hub = Player();
    if (!hub || !m_EnableCrouching) return false;
    PurgeLadders(*hub);
    if (!hub->NearLadders.empty() || Time::time() <= m_LastTimeToggledCrouching + m_CrouchDuration) return false;
    if (!hub->IsGrounded.Get() || hub->Run.Active()) return false;
    // Only one height change may run, or two would pull the capsule towards different heights.
    if (m_HeightRoutine) StopRoutine(*m_HeightRoutine);
    m_HeightRoutine = StartRoutine(C_SetHeight(m_CrouchHeight));
    m_LastTimeToggledCrouching = Time::time();
    m_Crouched = true;
    return true;
}

bool CCDrivenController::TryStop_Crouch() {
    if (Time::time() <= m_LastTimeToggledCrouching + m_CrouchDuration) return false;
    // The room needed is the height regained: from 1 back to 2, a clear sweep of 1 unit above the
    // capsule.
    if (CheckForObstacles(true, std::fabs(m_CrouchHeight - m_UncrouchedHeight))) return false;
    if (m_HeightRoutine) StopRoutine(*m_HeightRoutine);
    m_HeightRoutine = StartRoutine(C_SetHeight(m_UncrouchedHeight));
    m_LastTimeToggledCrouching = Time::time();
    m_Crouched = false;
    return true;
}

// The rate is fixed at the start, so a toggle half-way takes the same time back.
Routine CCDrivenController::C_SetHeight(float targetHeight) {
    CharacterController* cc = m_Controller.Get();
    if (!cc) co_return;
    // From 2 to 1 in 0.3 seconds the rate is about 3.3 units per second. The epsilon guards
    // against a zero duration.
    const float rate = std::fabs(targetHeight - cc->height()) / std::max(m_CrouchDuration, Mathf::Epsilon);
    // The controller is looked up again after each wait, since it may be destroyed between frames.
    while (m_Controller && std::fabs(targetHeight - m_Controller->height()) > Mathf::Epsilon) {
        const float height = Mathf::MoveTowards(m_Controller->height(), targetHeight, rate * Time::deltaTime());
        m_Controller->SetHeight(height);
        // The centre stays at half the height, so the feet keep their place and only the top
        // moves.
        m_Controller->SetCenter({0.0f, height * 0.5f, 0.0f});
        co_await NextFrame{};
    }
}

void CCDrivenController::RemoteStep() {
    // Before the first state arrives the targets are just defaults, and following them would pull
    // the copy away from where it stands.
    if (!m_HasNetworkState) return;
    const float dt = Time::deltaTime();
    // At 60 frames per second this closes 15% of the gap each frame; the cap at 1 stops a long
    // frame from overshooting.
    const float follow = std::min(1.0f, dt * 9.0f);
    transform().SetPositionAndRotation(Vector3::Lerp(transform().position(), m_NetworkPlayerPos, follow),
                                       Quaternion::Slerp(transform().rotation(), m_NetworkPlayerRot, follow));
    if (Animator* animator = m_Animator.Get()) {
        animator->SetFloat("Z", m_NetworkDirection.z, 0.1f, dt);
        animator->SetFloat("X", m_NetworkDirection.x, 0.1f, dt);
        animator->SetBool("Crouch", m_NetworkCrouch);
        animator->SetBool("Jump", !m_NetworkIsGrounded);
    }
}

// The order and types here must match the reading overload below. The velocity is sent in the
// body's own space, so its x and z can drive the remote animator directly.
void CCDrivenController::SerializeState(Net::StreamWriter& stream) const {
    stream.Write(transform().position());
    stream.Write(transform().rotation());
    stream.Write(transform().InverseTransformDirection(m_CurrentVelocity));
    stream.Write(m_Controller ? m_Controller->isGrounded() : true);
    stream.Write(m_Crouched);
}

bool CCDrivenController::SerializeState(Net::StreamReader& stream) {
    const auto position = stream.Read<Vector3>();
    const auto rotation = stream.Read<Quaternion>();
    const auto direction = stream.Read<Vector3>();
    const auto grounded = stream.Read<bool>();
    const auto crouch = stream.Read<bool>();
    // Checked before any value is dereferenced, and the members are set only after both checks
    // pass, so a bad state leaves the last good one in use.
    if (stream.Failed()) return false;
    // A NaN or infinity from a peer would poison this copy's transform for good.
    if (!IsFinite(*position) || !IsFinite(*rotation) || !IsFinite(*direction)) {
        Log::Warning("[CCDrivenController] - Dropped a movement state with a non-finite value");
        return false;
    }
    m_NetworkPlayerPos = *position;
    m_NetworkPlayerRot = *rotation;
    m_NetworkDirection = *direction;
    m_NetworkIsGrounded = *grounded;
    m_NetworkCrouch = *crouch;
    m_HasNetworkState = true;
    return true;
}

void CCDrivenController::OnControllerColliderHit(const ControllerColliderHit& hit) {
    if (SurfaceAngle(hit.normal) <= m_WallContactAngle) m_LastSurfaceNormal = hit.normal;
    if (Rigidbody* body = hit.rigidbody; body && !body->isKinematic() && m_Controller) {
        // The push grows with the capsule's speed: at 4 units per second and a push force of 60
        // the factor is 240. The upward share tilts it slightly off the ground.
        const Vector3 force =
            (hit.moveDirection + Vector3::Up() * 0.35f) * m_PushForce * m_Controller->velocity().Magnitude();
        body->AddForceAtPosition(force, hit.point, ForceMode::Force);
    }
}

void CCDrivenController::OnTriggerEnter(Collider& other) {
    PlayerEventHandler* hub = Player();
    // Entries are not merged: a ladder object with two trigger colliders is listed twice and stays
    // near until both are left.
    if (hub && other.CompareTag("Ladder")) hub->NearLadders.push_back(Ref<GameObject>(other.gameObject()));
}

// Leaving removes that very ladder; a leave without a matching enter changes nothing.
void CCDrivenController::OnTriggerExit(Collider& other) {
    PlayerEventHandler* hub = Player();
    if (!hub || !other.CompareTag("Ladder")) return;
    const Ref<GameObject> left(other.gameObject());
    auto it = std::find(hub->NearLadders.begin(), hub->NearLadders.end(), left);
    if (it != hub->NearLadders.end()) hub->NearLadders.erase(it);
}

// A ladder destroyed while climbed never sends its exit.
void CCDrivenController::PurgeLadders(PlayerEventHandler& hub) const {
    // Must run before the list's first ladder is used, as OwnerStep and the jump and crouch checks
    // do. Ladders that were only switched off are dropped too.
    std::erase_if(hub.NearLadders,
                  [](const Ref<GameObject>& ladder) { return !ladder || !ladder->activeInHierarchy(); });
}

} // namespace Emberwild
