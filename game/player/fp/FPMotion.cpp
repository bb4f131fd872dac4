/*
 * Builds the pivot's local pose afresh each frame from sway, bobs, landing dip and the current
 * pose offset, so nothing accumulates on the transform. Start must run first, as it puts the pivot
 * under a new root at rest. The object's draw and holster messages and the hub's landing message
 * change the state that Update then reads.
 */
#include "game/player/fp/FPMotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameLayers.h"
#include "game/items/InventoryController.h"
#include "game/player/fp/FPWeaponBase.h"
#include "game/world/RaycastData.h"

namespace Emberwild {

// Runs its body once: a repeat would nest another "Root" and add the listeners again. An object
// that is not a weapon leaves m_Weapon null, which rules out the too-close pose.
void FPMotion::Start() {
    if (m_Initialized) return;
    m_Object = GetComponent<FPObject>();
    if (m_Object) {
        m_Weapon = dynamic_cast<FPWeaponBase*>(m_Object.Get());
        m_Object->Draw.AddListener(BindTo<void()>(this, &FPMotion::On_Draw));
        m_Object->Holster.AddListener(BindTo<void()>(this, &FPMotion::On_Holster));
    }
    SetUpTransforms();
    if (PlayerEventHandler* hub = Player()) hub->Land.AddListener(BindTo<void(float)>(this, &FPMotion::On_Land));
    m_CurrentOffset = &m_IdleOffset;
    m_Initialized = true;
}

// "Root" takes the pivot's place, so the pivot's own local pose starts at
// rest; it goes under the pivot's parent, which keeps the pivot inside
// whatever the clips animate above it.
void FPMotion::SetUpTransforms() {
    if (!m_Pivot) return;
    Engine::Transform* parent = m_Pivot->parent() ? m_Pivot->parent() : &transform();
    Engine::GameObject* root = Engine::GameObject::Create("Root", parent);
    root->SetLayer(gameObject().layer());
    root->transform().SetPositionAndRotation(m_Pivot->position(), m_Pivot->rotation());
    m_Pivot->SetParent(&root->transform(), true);
    // The model may itself be the pivot, and a transform can't be its own parent.
    if (m_Model && m_Model.Get() != m_Pivot.Get()) m_Model->SetParent(m_Pivot.Get(), true);
}

// Switches to the idle pose directly rather than through TryChangeOffset, so a fresh draw does not
// ease out of the pose left from last time. Clearing m_HolsterActive lets ChooseOffset pick other
// poses again.
void FPMotion::On_Draw() {
    m_IdleOffset.Reset();
    m_HolsterActive = false;
    m_CurrentOffset = &m_IdleOffset;
}

// A new landing cuts the running dip short rather than running two at once.
void FPMotion::On_Land(float landSpeed) {
    if (!m_Object || !m_Object->IsEnabled || !gameObject().activeInHierarchy()) return;
    StopRoutine(m_LandDip);
    m_LandBob.Stop();
    // With the default maximum of 12, landing at 6 gives a dip of strength 0.5. A maximum of zero
    // or less means full strength and avoids the division.
    const float strength = m_MaxLandSpeed > 0.0f ? landSpeed / m_MaxLandSpeed : 1.0f;
    m_LandDip = StartRoutine(m_LandBob.DoBobCycle(strength));
}

// An open inventory reads as no look input, so moving the pointer there does not sway the object.
// A missing inventory counts as closed.
Engine::Vector2 FPMotion::LookInput() const {
    const PlayerEventHandler* hub = Player();
    const InventoryController* inventory = InventoryController::Instance();
    if (!hub || (inventory && !inventory->IsClosed())) return Engine::Vector2::Zero();
    return hub->LookInput.Get();
}

// Each of the three bobs is stepped every frame, either driven or cooling down, so one can fade
// out while another takes over. Aiming silences the walk bob, and the aim bob needs a speed above
// 1.
Engine::Vector3 FPMotion::Bob(const PlayerEventHandler& hub, float deltaTime) {
    const float speed = hub.Velocity.Get().Magnitude();
    const bool aiming = hub.Aim.Active();
    const Engine::Vector3 aim =
        speed > 1.0f && aiming ? m_AimBob.CalculateBob(speed, deltaTime) : m_AimBob.Cooldown(deltaTime);
    const Engine::Vector3 walk =
        hub.Walk.Active() && !aiming ? m_WalkBob.CalculateBob(speed, deltaTime) : m_WalkBob.Cooldown(deltaTime);
    const Engine::Vector3 run =
        hub.Run.Active() ? m_RunBob.CalculateBob(speed, deltaTime) : m_RunBob.Cooldown(deltaTime);
    return aim + walk + run;
}

// Hit boxes and ladders never count: a creature or a ladder up close keeps the normal pose.
bool FPMotion::TooClose(const PlayerEventHandler& hub) const {
    if (!m_Weapon || m_Weapon->m_UseWhileNearObjects || !hub.IsCloseToAnObject.Get()) return false;
    const std::shared_ptr<RaycastData> data = hub.RaycastData.Get();
    const Engine::GameObject* object = data ? data->HitObject() : nullptr;
    // Being close with no known hit object still counts as too close.
    return !object || (object->layer() != GameLayers::Hitbox && object->tag() != "Ladder");
}

// The order is the priority: running while aiming gives the run pose, and a nearby ladder beats
// both. Once holstering starts, the idle pose holds until the next draw.
TransformOffset* FPMotion::ChooseOffset(const PlayerEventHandler& hub) {
    if (m_HolsterActive) return &m_IdleOffset;
    if (!hub.NearLadders.empty()) return &m_OnLadderOffset;
    if (TooClose(hub)) return &m_TooCloseOffset;
    if (hub.Run.Active()) return &m_RunOffset;
    if (hub.Aim.Active()) return &m_AimOffset;
    if (hub.IsGrounded.Get()) return &m_IdleOffset;
    return &m_JumpOffset;
}

// Called every frame, so an unchanged pose must return early. The new offset takes over from the
// old one before m_CurrentOffset moves on; afterwards the old pose would be lost.
void FPMotion::TryChangeOffset(TransformOffset* newOffset) {
    if (!newOffset || newOffset == m_CurrentOffset) return;
    newOffset->ContinueFrom(*m_CurrentOffset);
    m_CurrentOffset = newOffset;
}

void FPMotion::Update() {
    PlayerEventHandler* hub = Player();
    if (!hub || !m_Pivot) return;
    const float dt = Engine::Time::deltaTime();
    const Engine::Vector2 look = LookInput();
    // Both sways oppose a sideways look: an input of (1, 0) feeds (-1, 0) to the movement and (0,
    // -1), a turn about the y axis, to the rotation.
    m_MovementSway.CalculateSway({-look.x, -look.y}, dt);
    m_RotationSway.CalculateSway({look.y, -look.x}, dt);
    const Engine::Vector2 moved = m_MovementSway.Value();
    const Engine::Vector2 turned = m_RotationSway.Value();
    Engine::Vector3 position{moved.x, moved.y, 0.0f};
    position = position + Bob(*hub, dt) + Engine::Vector3::Up() * m_LandBob.Value();
    TryChangeOffset(ChooseOffset(*hub));
    Engine::Vector3 offsetPosition;
    Engine::Quaternion offsetRotation;
    m_CurrentOffset->Update(dt, offsetPosition, offsetRotation);
    m_Pivot->SetLocalPosition(position + offsetPosition);
    m_Pivot->SetLocalRotation(Engine::Quaternion::Euler(turned.x, turned.y, 0.0f) * offsetRotation);
}

} // namespace Emberwild
