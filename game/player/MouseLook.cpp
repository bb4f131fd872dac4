/*
 * Accumulates look deltas into two angles, then writes pitch to the look root and yaw to the
 * player root, so the body turns while only the head tilts. Update decides whether looking is
 * allowed this frame and afterwards publishes the lock for others to read. The inventory's state
 * changes drive lockState, which blocks looking at once.
 */
#include "game/player/MouseLook.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "base/math/Quaternion.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/InventoryController.h"
#include "game/persistence/GameSettings.h"

using namespace Engine;

namespace Emberwild {

void MouseLook::Start() {
    if (!m_LookRoot) {
        Log::Error("Assign the look root in the inspector!");
        // LookAround uses the look root without a test, so this flag keeps SetEnabledUnlessBroken
        // from switching the component on again.
        m_Broken = true;
        SetEnabled(false);
    }
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->State.AddChangeListener(BindTo<void()>(this, &MouseLook::OnInventoryState));
    // The settings page's reader: a stored value the slider cannot make (0, a NaN, 1e9) must not freeze or spin the view.
    sensitivity = GameSettings::Read().sensitivity;
}

void MouseLook::SetEnabledUnlessBroken(bool enabled) { SetEnabled(enabled && !m_Broken); }

void MouseLook::OnInventoryState() {
    const InventoryController* inventory = InventoryController::Instance();
    m_InventoryIsOpen = inventory && !inventory->IsClosed();
    lockState = m_InventoryIsOpen;
}

void MouseLook::Update() {
    PlayerEventHandler* hub = Player();
    if (!hub) return;
    if (!hub->ViewLocked.Get() && !lockState && !hub->Sleep.Active() && hub->Health.Get() > 0.0f) LookAround(*hub);
    // Set after the look step, so a lock caused by SelectBuildable stops the view from the next
    // Update on.
    hub->ViewLocked.Set(lockState || hub->SelectBuildable.Active());
}

void MouseLook::LookAround(PlayerEventHandler& hub) {
    // The axes are read at most once per frame; another call in the same frame would reuse the
    // stored deltas.
    if (m_LastLookFrame != Time::frameCount()) {
        m_LastLookFrame = Time::frameCount();
        const Input* input = InputSystem::Current();
        const float touchX = input ? input->GetAxisRaw("Touch X") : 0.0f;
        const float touchY = input ? input->GetAxisRaw("Touch Y") : 0.0f;
        // The axes are swapped on purpose: x holds the pitch delta from vertical movement, y the
        // yaw delta from horizontal movement.
        m_CurrentMouseLook = {touchY * sensitivity, touchX * sensitivity};
    }
    // Positive pitch looks down, hence the minus sign when not inverted: a delta of 2 at
    // m_Sensitivity 5 changes the pitch by -10, which is upwards.
    m_LookAngles.x += (m_Invert ? 1.0f : -1.0f) * m_CurrentMouseLook.x * m_Sensitivity;
    m_LookAngles.y += m_CurrentMouseLook.y * m_Sensitivity;
    if (m_LookAngles.x < -360.0f) m_LookAngles.x += 360.0f;
    if (m_LookAngles.x > 360.0f) m_LookAngles.x -= 360.0f;
    m_LookAngles.x = std::clamp(m_LookAngles.x, m_DefaultLookLimits.x, m_DefaultLookLimits.y);
    m_LookRoot->SetLocalRotation(Quaternion::Euler(m_LookAngles.x, 0.0f, 0.0f));
    if (m_PlayerRoot) m_PlayerRoot->SetLocalRotation(Quaternion::Euler(0.0f, m_LookAngles.y, 0.0f));
    hub.LookDirection.Set(m_LookRoot->forward());
}

} // namespace Emberwild
