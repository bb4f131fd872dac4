/*
 * Switches the first-person object in the player's hand and decides when the player may aim or
 * attack. A change request stores the item in the hub at once and starts timers; Update then puts
 * the old object away and brings out the one whose name matches the item. Attacks pass the checks
 * here before they reach the equipped weapon, while the start and end of an aim set the walking
 * speed, the world camera's field of view and the aim state given to the multiplayer weapon.
 */
#include "game/player/fp/FPManager.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/view/Camera.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"
#include "game/items/InventoryController.h"
#include "game/items/SavableItem.h"
#include "game/multiplayer/PlayerWeapon.h"
#include "game/player/fp/FPWeaponBase.h"

namespace Emberwild {

void FPManager::Start() {
    CollectObjects();
    Register();
    for (const Engine::Ref<FPObject>& object : m_Objects) {
        object->On_Holster();
        TryDisableObject(object.Get(), false);
    }
    // Comes last, after every object has been put away; it merely sets timers, and the drawing
    // itself happens in Update.
    DrawWhatIsAlreadyEquipped();
}

void FPManager::OnEnable() { DrawWhatIsAlreadyEquipped(); }

// The hotbar selects the starting slot before this manager can take part, and
// while it is off (the player dead) a selection goes straight to the hub:
// what is in hand must still come out.
void FPManager::DrawWhatIsAlreadyEquipped() {
    const PlayerEventHandler* hub = Player();
    const std::shared_ptr<SavableItem> item = hub ? hub->EquippedItem.Get() : nullptr;
    // Compares the items themselves, not their names: another item of the same name still counts
    // as a change.
    if (!item || (m_EquippedObject && m_EquippedObject->CorrespondingItem == item)) return;
    const float now = Engine::Time::time();
    if (m_EquippedObject) {
        m_EquippedObject->On_Holster();
        m_WaitingToDisable = true;
        // Both timers are due now, but Update tests with a strict comparison, so the switch waits
        // for a frame with a later time.
        m_NextTimeCanDisable = now;
    }
    m_WaitingToEquip = true;
    m_NextTimeCanEquip = now;
}

void FPManager::CollectObjects() {
    m_Objects.clear();
    for (FPObject* object : GetComponentsInChildren<FPObject>(true)) m_Objects.emplace_back(object);
}

void FPManager::Register() {
    PlayerEventHandler* hub = Player();
    if (!hub) return;
    hub->ChangeEquippedItem.SetTryer(
        BindTo<bool(std::shared_ptr<SavableItem>, bool)>(this, &FPManager::Try_ChangeEquippedItem));
    hub->AttackOnce.SetTryer(BindTo<bool()>(this, 1, [this] { return OnTry_Attack(false); }));
    hub->AttackContinuously.SetTryer(BindTo<bool()>(this, 2, [this] { return OnTry_Attack(true); }));
    hub->Aim.AddStartTryer(BindTo<bool()>(this, &FPManager::TryStart_Aim));
    hub->Aim.AddStartListener(BindTo<void()>(this, &FPManager::OnStart_Aim));
    hub->Aim.AddStopListener(BindTo<void()>(this, &FPManager::OnStop_Aim));
    hub->Sleep.AddStopListener(BindTo<void()>(this, &FPManager::OnStop_Sleep));
    hub->IsCloseToAnObject.AddChangeListener(BindTo<void()>(this, &FPManager::OnChanged_IsCloseToAnObject));
}

bool FPManager::Try_ChangeEquippedItem(std::shared_ptr<SavableItem> item, bool instantly) {
    PlayerEventHandler* hub = Player();
    // Refused while the manager is off; OnEnable later catches up with what the hub holds by then.
    if (!hub || !isActiveAndEnabled()) return false;
    if (hub->EquippedItem.Get() == item) return true;
    const float now = Engine::Time::time();
    m_WaitingToEquip = true;
    // With empty hands there is no holster to wait for. Otherwise this timer and the disable timer
    // below get the same time, and Update handles both in one frame.
    m_NextTimeCanEquip = now + (instantly || !m_EquippedObject ? 0.0f : m_HolsterTime);
    if (m_EquippedObject) {
        m_EquippedObject->On_Holster();
        m_WaitingToDisable = true;
        m_NextTimeCanDisable = now + (instantly ? 0.0f : m_HolsterTime);
    }
    // The hub shows the new item before its object is out, and TryEquipItem reads it from there. A
    // second request during the wait therefore replaces the item and restarts the timers.
    hub->EquippedItem.Set(std::move(item));
    return true;
}

// The world camera is the scene's, handed to each spawned character: without
// one set here, the game's current one is used.
Engine::Camera* FPManager::CurrentWorldCamera() {
    if (!WorldCamera && GameController::WorldCamera)
        WorldCamera = GameController::WorldCamera->GetComponent<Engine::Camera>();
    return WorldCamera.Get();
}

void FPManager::Update() {
    CurrentWorldCamera();
    const float now = Engine::Time::time();
    // Must come before the equip step. When both fall due in one frame, the other order would
    // switch off the object just drawn and clear it from m_EquippedObject.
    if (m_WaitingToDisable && now > m_NextTimeCanDisable) {
        TryDisableObject(m_EquippedObject.Get(), true);
        m_EquippedObject = nullptr;
        m_EquippedWeapon = nullptr;
        m_WaitingToDisable = false;
    }
    if (m_WaitingToEquip && now > m_NextTimeCanEquip) {
        TryEquipItem();
        m_WaitingToEquip = false;
    }
    StepFOV();
}

void FPManager::TryEquipItem() {
    PlayerEventHandler* hub = Player();
    const std::shared_ptr<SavableItem> item = hub ? hub->EquippedItem.Get() : nullptr;
    // Empty hands: the old object was already cleared by the disable step, so what is left is to
    // tell the multiplayer weapon, with -1 for none.
    if (!item) {
        if (m_WeaponManager) m_WeaponManager->EquipWeapon(-1);
        return;
    }
    for (const Engine::Ref<FPObject>& object : m_Objects) {
        if (!object || object->ObjectName() != item->Name()) continue;
        object->gameObject().SetActive(true);
        object->On_Draw(item);
        m_EquippedObject = object;
        // Null for an object that is not a weapon. Attacks are then refused, though it can still
        // be aimed away from obstacles.
        m_EquippedWeapon = dynamic_cast<FPWeaponBase*>(object.Get());
        if (m_FPCamera) m_FPCamera->fieldOfView = static_cast<float>(object->TargetFOV());
        if (m_WeaponManager) m_WeaponManager->EquipWeapon(object->ObjectID());
        return;
    }
    // Nothing to show: others must not keep seeing the weapon held before.
    if (m_WeaponManager) m_WeaponManager->EquipWeapon(-1);
}

// With the hooks run, the object is switched on once so that both its enable
// and its disable hooks see the change.
void FPManager::TryDisableObject(FPObject* object, bool runHooks) {
    if (!object) return;
    if (runHooks) object->gameObject().SetActive(true);
    object->gameObject().SetActive(false);
}

bool FPManager::InventoryClosed() const {
    const InventoryController* inventory = InventoryController::Instance();
    // A scene without an inventory counts as closed, so aiming and attacking work there.
    return !inventory || inventory->IsClosed();
}

bool FPManager::TryStart_Aim() {
    PlayerEventHandler* hub = Player();
    if (!hub || !isActiveAndEnabled()) return false;
    if (!hub->NearLadders.empty()) return false;
    // Close to an obstacle, aiming needs a weapon that permits it; an object that is not a weapon
    // is refused.
    if (hub->IsCloseToAnObject.Get() && !(m_EquippedWeapon && m_EquippedWeapon->m_UseWhileNearObjects)) return false;
    if (!m_EquippedObject) return false;
    // Covers the whole change: while the old object is being holstered the equip time still lies
    // ahead, and after it the draw must finish. With an equip due at 10.0 and a draw time of 0.5,
    // aiming is refused up to and including 10.5.
    if (Engine::Time::time() <= m_NextTimeCanEquip + m_DrawTime) return false;
    return InventoryClosed() && !hub->Run.Active();
}

// Only once every tryer agreed: the bow may still refuse a new draw after
// this gate passed, and then nobody must see an aim that never began.
void FPManager::OnStart_Aim() {
    // The narrower view depends on the weapon, but the slower walk applies to whatever is aimed.
    if (m_EquippedWeapon && m_EquippedWeapon->NarrowsViewWhenAimed()) m_FOVTarget = m_AimFOV;
    if (PlayerEventHandler* hub = Player()) hub->MovementSpeedFactor.Set(m_AimSpeedMultiplier);
    if (m_WeaponManager) m_WeaponManager->SetAim(true);
}

void FPManager::OnStop_Aim() {
    // Set for every object, not just those that narrow the view, so the normal view returns even
    // if the weapon changed during the aim.
    m_FOVTarget = m_NormalFOV;
    if (PlayerEventHandler* hub = Player()) hub->MovementSpeedFactor.Set(1.0f);
    if (m_WeaponManager) m_WeaponManager->SetAim(false);
}

void FPManager::StepFOV() {
    // An empty target means no change is under way and the field of view is left alone. The camera
    // call also fills WorldCamera, which the next line uses unchecked.
    if (!m_FOVTarget || !CurrentWorldCamera()) return;
    float& fov = WorldCamera->fieldOfView;
    const float target = *m_FOVTarget;
    const float step = m_FOVSetSpeed * Engine::Time::deltaTime();
    // Moves at a steady rate and lands exactly on the target: at speed 60 and a frame of 0.02 s
    // the step is 1.2 degrees, and a remainder of 1.0 is closed at once. A speed of zero or less
    // jumps straight there.
    if (m_FOVSetSpeed <= 0.0f || std::fabs(target - fov) <= step) {
        fov = target;
    } else {
        fov += target > fov ? step : -step;
    }
    if (std::fabs(target - fov) <= std::numeric_limits<float>::epsilon()) m_FOVTarget.reset();
}

bool FPManager::OnTry_Attack(bool continuously) {
    PlayerEventHandler* hub = Player();
    // The camera check belongs here because the attack calls below dereference WorldCamera.
    if (!hub || !isActiveAndEnabled() || !m_EquippedWeapon || !CurrentWorldCamera()) return false;
    if (hub->IsCloseToAnObject.Get() && !m_EquippedWeapon->m_UseWhileNearObjects) return false;
    if (!hub->NearLadders.empty() || hub->Run.Active() || !InventoryClosed()) return false;
    if (Engine::Time::time() <= m_EquippedWeapon->LastDrawTime + m_DrawTime) return false;
    const bool attacked = continuously ? m_EquippedWeapon->TryAttackContinuously(*WorldCamera)
                                       : m_EquippedWeapon->TryAttackOnce(*WorldCamera);
    // The others see the fire animation just for attacks the weapon accepted, not for a trigger
    // held between shots.
    if (attacked && m_WeaponManager) m_WeaponManager->FireAnim();
    return attacked;
}

void FPManager::OnChanged_IsCloseToAnObject() {
    PlayerEventHandler* hub = Player();
    // Reacts to coming close, not to moving away; an aim ended here does not resume by itself.
    if (!hub || !m_EquippedWeapon || !hub->IsCloseToAnObject.Get()) return;
    if (!m_EquippedWeapon->m_UseWhileNearObjects && hub->Aim.Active()) hub->Aim.ForceStop();
}

void FPManager::OnStop_Sleep() {
    PlayerEventHandler* hub = Player();
    // Draws the object in hand again after waking; with empty hands nothing happens.
    if (hub && m_EquippedObject) m_EquippedObject->On_Draw(hub->EquippedItem.Get());
}

} // namespace Emberwild
