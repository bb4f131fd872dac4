#pragma once
// Makes a first-person object feel held: it trails the look (sway), bobs with
// walking, aiming and running, dips after a landing and eases into a pose for
// what the player is doing. Everything moves m_Pivot, above the model; none
// of it is seen by other players.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/PlayerBehaviour.h"
#include "game/player/TrigonometricBob.h"
#include "game/player/fp/LerpControlledBob.h"
#include "game/player/fp/Sway.h"
#include "game/player/fp/TransformOffset.h"

namespace Emberwild {

class FPObject;
class FPWeaponBase;

class FPMotion : public PlayerBehaviour {
public:
    Engine::Ref<Engine::Transform> m_Model;
    Engine::Ref<Engine::Transform> m_Pivot;
    Sway m_MovementSway;
    Sway m_RotationSway;
    TrigonometricBob m_WalkBob;
    TrigonometricBob m_AimBob;
    TrigonometricBob m_RunBob;
    LerpControlledBob m_LandBob;
    float m_MaxLandSpeed = 12.0f; // the strongest landing counted
    TransformOffset m_IdleOffset;
    TransformOffset m_RunOffset;
    TransformOffset m_AimOffset;
    TransformOffset m_OnLadderOffset;
    TransformOffset m_JumpOffset;
    TransformOffset m_TooCloseOffset;

    const TransformOffset* CurrentOffset() const { return m_CurrentOffset; }
    void TryChangeOffset(TransformOffset* newOffset);

protected:
    void Start() override;
    void Update() override;

private:
    void SetUpTransforms();
    void On_Draw();
    void On_Holster() { m_HolsterActive = true; }
    void On_Land(float landSpeed);
    Engine::Vector2 LookInput() const;
    Engine::Vector3 Bob(const PlayerEventHandler& hub, float deltaTime);
    bool TooClose(const PlayerEventHandler& hub) const;
    TransformOffset* ChooseOffset(const PlayerEventHandler& hub);

    Engine::Ref<FPObject> m_Object;
    Engine::Ref<FPWeaponBase> m_Weapon;
    TransformOffset* m_CurrentOffset = &m_IdleOffset;
    bool m_HolsterActive = false;
    bool m_Initialized = false;
    Engine::RoutineHandle m_LandDip{};
};

} // namespace Emberwild
