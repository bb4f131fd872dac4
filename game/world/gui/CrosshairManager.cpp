/*
 * Chooses the crosshair for the equipped item and decides when it and the interaction prompt are
 * visible. SetPlayer subscribes to the local player's item, aim and raycast changes and to the
 * inventory state; those handlers switch the crosshair or its visibility, while Update only
 * animates the current one. The handlers share m_CurrentCrosshair and m_Shown, so visibility
 * changes go through ShowCrosshair to keep the flag in step.
 */
#include "game/world/gui/CrosshairManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/InventoryController.h"
#include "game/items/SavableItem.h"
#include "game/world/InteractableObject.h"
#include "game/world/RaycastData.h"

using namespace Engine;

namespace Emberwild::GUISystem {

bool CrosshairManager::InventoryOpen() {
    const InventoryController* inventory = InventoryController::Instance();
    return inventory && !inventory->IsClosed();
}

void CrosshairManager::SetPlayer() {
    m_Player = GameController::LocalPlayer;
    PlayerEventHandler* hub = m_Player.Get();
    if (!hub) return;
    hub->EquippedItem.AddChangeListener(BindTo<void()>(this, &CrosshairManager::OnChanged_EquippedItem));
    hub->Aim.AddStartListener(BindTo<void()>(this, 1, [this] {
        if (m_CurrentCrosshair && m_CurrentCrosshair->m_HideWhenAiming) ShowCrosshair(false);
    }));
    hub->Aim.AddStopListener(BindTo<void()>(this, 2, [this] {
        if (!InventoryOpen()) ShowCrosshair(true);
    }));
    hub->RaycastData.AddChangeListener(BindTo<void()>(this, &CrosshairManager::OnChanged_RaycastData));
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->State.AddChangeListener(BindTo<void()>(this, &CrosshairManager::OnChanged_InventoryState));
    // Selects a crosshair at once for whatever is already equipped, since Update and ShowCrosshair
    // have nothing to act on until one is chosen.
    OnChanged_EquippedItem();
}

void CrosshairManager::Update() {
    if (m_CurrentCrosshair && m_Player) m_CurrentCrosshair->Update(*m_Player);
}

void CrosshairManager::ShowCrosshair(bool show) {
    m_Shown = show;
    if (m_CurrentCrosshair) m_CurrentCrosshair->SetActive(show);
}

void CrosshairManager::ShowGrab(const std::string& text) {
    // Empty text doubles as the request to hide the prompt, which is why callers pass {} to clear
    // it.
    if (m_GrabMessageRoot) m_GrabMessageRoot->SetActive(!text.empty());
    if (m_GrabMessageText) m_GrabMessageText->text = text;
}

void CrosshairManager::OnChanged_EquippedItem() {
    if (InventoryOpen() || !m_Player) return;
    // The old crosshair is switched off before the pointer moves on; afterwards nothing here would
    // reach it and its images would stay on screen.
    if (m_CurrentCrosshair) m_CurrentCrosshair->SetActive(false);
    const std::shared_ptr<SavableItem> item = m_Player->EquippedItem.Get();
    m_CurrentCrosshair = &m_DefaultCrosshair;
    for (CrosshairData& custom : m_CustomCrosshairs)
        if (item && custom.m_ItemName == item->Name()) {
            // Points into m_CustomCrosshairs, so that vector must not reallocate while one of its
            // entries is current. The first entry with a matching name wins, and no match leaves
            // the default.
            m_CurrentCrosshair = &custom;
            break;
        }
    ShowCrosshair(true);
}

// The inventory closing shows the crosshair again and refreshes the prompt.
void CrosshairManager::OnChanged_InventoryState() {
    const bool open = InventoryOpen();
    if (open) {
        if (m_OpenMessage) m_OpenMessage->SetActive(false);
        ShowGrab({});
        ShowCrosshair(false);
        return;
    }
    // Showing comes first because the raycast handler may hide the crosshair again, for instance
    // when the target opens a screen. In the reverse order that decision would be overwritten.
    ShowCrosshair(true);
    OnChanged_RaycastData();
}

void CrosshairManager::OnChanged_RaycastData() {
    if (!m_Player) return;
    if (InventoryOpen()) {
        if (m_OpenMessage) m_OpenMessage->SetActive(false);
        ShowGrab({});
        ShowCrosshair(false);
        return;
    }
    const std::shared_ptr<RaycastData> data = m_Player->RaycastData.Get();
    const InteractableObject* target = data && data->ObjectIsInteractable() ? data->GetInteractableObject() : nullptr;
    // A cross-cast: the target counts as opening a screen if its concrete class also implements
    // IInventoryTrigger.
    const bool opensScreen = target && dynamic_cast<const IInventoryTrigger*>(target) != nullptr;
    if (m_OpenMessage) m_OpenMessage->SetActive(opensScreen);
    ShowGrab(target ? target->InteractionPrompt() : std::string{});
    const bool hide = opensScreen || m_Player->Aim.Active() || (target && target->HidesCrosshair());
    // Equal values mean the present state is the wrong one: hide true with m_Shown true calls
    // ShowCrosshair(false). When they differ the crosshair is already right and is left alone.
    if (hide == m_Shown) ShowCrosshair(!hide);
}

} // namespace Emberwild::GUISystem
