#pragma once
// Moves the player's body with the engine's character capsule and owns the
// hub's Walk, Run, Crouch and Jump activities, IsGrounded and Velocity. On
// other clients' copies it only follows the owner's streamed state.
#include <optional>

#include "engine/core/Ref.h"
#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/util/AnimationCurve.h"
#include "game/core/PlayerBehaviour.h"

namespace Engine {
class Animator;
class CharacterController;
class Collider;
} // namespace Engine
namespace Net {
class StreamReader;
class StreamWriter;
} // namespace Net

namespace Emberwild {

enum class JumpedFrom { Ground = 0, Ladder = 1 };

class CCDrivenController : public PlayerBehaviour, public Engine::ControllerColliderHitHandler {
public:
    static constexpr unsigned kCollidedBelow = 4;

    float m_AirControl = 0.15f;  // share of the desired velocity added per second airborne
    float m_ForwardSpeed = 4.0f; // units per second
    float m_SidewaysSpeed = 3.5f;
    float m_BackwardSpeed = 3.0f;
    Engine::AnimationCurve m_SlopeMultiplier = Engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    float m_AntiBumpFactor = 1.0f; // downward speed held while grounded
    bool m_EnableRunning = true;
    float m_RunSpeedMultiplier = 1.8f;
    bool m_EnableJumping = true;
    float m_JumpHeight = 1.0f;
    float m_JumpSpeedFromLadder = 5.0f;
    bool m_EnableCrouching = true;
    float m_CrouchSpeedMultiplier = 0.7f;
    float m_CrouchHeight = 1.0f;
    float m_CrouchDuration = 0.3f; // seconds; also the least time between two toggles
    float m_SpeedOnLadder = 1.0f;
    bool m_EnableSliding = true;
    float m_SlideLimit = 32.0f; // degrees
    float m_SlidingSpeed = 15.0f;
    float m_PushForce = 60.0f;
    float m_Gravity = 20.0f; // units per second squared
    // Contacts with surfaces steeper than this (degrees) do not set the
    // surface normal: walking into a wall or a tree must not start a slide.
    float m_WallContactAngle = 75.0f;
    Engine::Ref<Engine::Animator> m_Animator;
    Engine::Ref<Engine::CharacterController> m_Controller;
    // False on other clients' copies: they follow the streamed state.
    bool m_IsMine = true;

    float CalculateJumpSpeed(float heightToReach) const;
    bool CheckForObstacles(bool checkAbove, float maxDistance) const;

    bool TryStart_Run();
    bool TryStart_Jump();
    bool TryStart_Crouch();
    bool TryStop_Crouch();

    void SerializeState(Net::StreamWriter& stream) const;
    // False (and nothing applied) when the stream holds other types or a
    // non-finite number.
    bool SerializeState(Net::StreamReader& stream);

    void OnControllerColliderHit(const Engine::ControllerColliderHit& hit) override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    // Read-outs for the camera, tests and the state file.
    Engine::Vector3 currentVelocity() const { return m_CurrentVelocity; }
    Engine::Vector3 slideVelocity() const { return m_SlideVelocity; }
    float desiredSpeed() const { return m_DesiredSpeed; }
    bool crouched() const { return m_Crouched; }
    JumpedFrom jumpedFrom() const { return m_JumpedFrom; }

protected:
    void Start() override;
    void Update() override;

private:
    void OwnerStep(PlayerEventHandler& hub, Engine::CharacterController& cc);
    void RemoteStep();
    void CalculateDesiredVelocity(PlayerEventHandler& hub);
    void UpdateMovement(PlayerEventHandler& hub, Engine::CharacterController& cc);
    void UpdateFalling(PlayerEventHandler& hub);
    void UpdateLadderMovement(PlayerEventHandler& hub);
    Engine::Routine C_SetHeight(float targetHeight);
    void PurgeLadders(PlayerEventHandler& hub) const;
    static bool InventoryIsOpen();

    float m_DesiredSpeed = 0.0f;
    Engine::Vector3 m_CurrentVelocity;
    Engine::Vector3 m_SlideVelocity;
    Engine::Vector3 m_DesiredVelocity;
    Engine::Vector3 m_LastSurfaceNormal;
    unsigned m_LastCollisionFlags = 0;
    float m_UncrouchedHeight = 2.0f;
    bool m_PreviouslyGrounded = false;
    float m_LastTimeToggledCrouching = -1000.0f;
    JumpedFrom m_JumpedFrom = JumpedFrom::Ground;
    bool m_Crouched = false;
    std::optional<Engine::RoutineHandle> m_HeightRoutine;
    Engine::Vector3 m_NetworkPlayerPos;
    Engine::Quaternion m_NetworkPlayerRot = Engine::Quaternion::Identity();
    Engine::Vector3 m_NetworkDirection;
    bool m_NetworkIsGrounded = true;
    bool m_NetworkCrouch = false;
    bool m_HasNetworkState = false;
};

} // namespace Emberwild
