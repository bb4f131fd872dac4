#pragma once
// The local player's first-person objects: shows the hub's equipped item in
// hand (holstering the old object first, then a draw delay before use), gates
// aiming and attacks, narrows the world view while a gun is aimed, and tells
// the third-person weapon what is out, aimed and fired. Disabled (as when the
// player is dead) every tryer refuses.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/PlayerBehaviour.h"
#include "game/player/fp/FPWeaponBase.h"

namespace Engine {
class Camera;
}

namespace Emberwild {

class PlayerWeapon;
class SavableItem;

class FPManager : public PlayerBehaviour {
public:
    Engine::Ref<Engine::Camera> WorldCamera;
    Engine::Ref<Engine::Camera> m_FPCamera;
    float m_NormalFOV = 75.0f;         // degrees
    float m_AimFOV = 45.0f;            // degrees, while a gun is aimed
    float m_FOVSetSpeed = 30.0f;       // degrees per second; <= 0 sets at once
    float m_AimSpeedMultiplier = 0.6f; // movement factor while aiming
    float m_DrawTime = 0.7f;           // seconds after a draw before use
    float m_HolsterTime = 0.5f;        // seconds the old object takes to holster
    Engine::Ref<PlayerWeapon> m_WeaponManager;

    FPObject* EquippedObject() const { return m_EquippedObject.Get(); }
    FPWeaponBase* EquippedWeapon() const { return m_EquippedWeapon.Get(); }
    const std::vector<Engine::Ref<FPObject>>& Objects() const { return m_Objects; }

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void CollectObjects();
    void DrawWhatIsAlreadyEquipped();
    void Register();
    bool Try_ChangeEquippedItem(std::shared_ptr<SavableItem> item, bool instantly);
    bool OnTry_Attack(bool continuously);
    bool TryStart_Aim();
    void OnStart_Aim();
    void OnStop_Aim();
    void OnStop_Sleep();
    void OnChanged_IsCloseToAnObject();
    void TryEquipItem();
    void TryDisableObject(FPObject* object, bool runHooks);
    bool InventoryClosed() const;
    Engine::Camera* CurrentWorldCamera();
    void StepFOV();

    std::vector<Engine::Ref<FPObject>> m_Objects;
    Engine::Ref<FPObject> m_EquippedObject;
    Engine::Ref<FPWeaponBase> m_EquippedWeapon;
    float m_NextTimeCanEquip = 0.0f;
    bool m_WaitingToEquip = false;
    bool m_WaitingToDisable = false;
    float m_NextTimeCanDisable = 0.0f;
    std::optional<float> m_FOVTarget; // the field-of-view change in progress
};

} // namespace Emberwild
