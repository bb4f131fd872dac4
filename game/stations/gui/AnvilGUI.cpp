/*
 * Connects the anvil a player opens to the inventory's anvil screen. Start registers Try_OpenAnvil
 * as the answer to the inventory's OpenAnvil attempt; a successful open points the grids at the
 * anvil's holders and listens to its progress and readiness. Closing the inventory leads to
 * Forget, which removes those listeners, while Update closes the screen if the anvil itself has
 * gone.
 */
#include "game/stations/gui/AnvilGUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/core/ComponentDelegate.h"

namespace Emberwild::GUISystem {

AnvilGUI::AnvilGUI(const AnvilGUI& o)
    : StationScreenBinding(o),
      m_RequiredItemsText(o.m_RequiredItemsText),
      m_HasEnoughColor(o.m_HasEnoughColor),
      m_NotEnoughColor(o.m_NotEnoughColor),
      m_ProgressBar(o.m_ProgressBar),
      m_RepairButton(o.m_RepairButton),
      m_InventoryContainer(o.m_InventoryContainer),
      m_InputContainer(o.m_InputContainer),
      m_ResultContainer(o.m_ResultContainer) {}

std::string AnvilGUI::ToHex(Engine::Color color) {
    // Clamping keeps each component to two digits, so the text fits its 8 bytes: the hash, six
    // digits and the terminator. The default enough colour has 0.92157 * 255 = 235 for green and
    // becomes #FFEB04.
    const auto byte = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    return text;
}

void AnvilGUI::Start() {
    ListenToInventory();
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->OpenAnvil.SetTryer(BindTo<bool(Anvil*&)>(this, &AnvilGUI::Try_OpenAnvil));
    if (m_RepairButton)
        m_RepairButton->onClick.AddListener([this] {
            // The anvil is looked up at click time, so this one listener serves whichever anvil is
            // open.
            if (m_CurrentAnvil) m_CurrentAnvil->Repairing.TryStart();
        });
    m_EnoughHex = ToHex(m_HasEnoughColor);
    m_NotEnoughHex = ToHex(m_NotEnoughColor);
    if (m_InventoryContainer) m_InventoryContainer->Slot_Refreshed.AddListener({this, &AnvilGUI::On_SlotRefreshed});
    UpdateRequiredItemsList();
}

bool AnvilGUI::Try_OpenAnvil(Anvil*& anvil) {
    // A refused open returns before anything is stored or any listener is added.
    if (!anvil || !OpenIn(InventoryState::Anvil)) return false;
    m_CurrentAnvil = anvil;
    m_Showing = true;
    if (m_InputContainer) m_InputContainer->Setup(anvil->InputHolder);
    if (m_ResultContainer) m_ResultContainer->Setup(anvil->ResultHolder);
    anvil->RepairProgress.AddChangeListener({this, &AnvilGUI::On_Progress});
    anvil->InputItemReadyForRepair.AddChangeListener({this, &AnvilGUI::On_Ready});
    // The listeners report only later changes, so the bar and the text are brought up to date once
    // by hand.
    On_Progress();
    UpdateRequiredItemsList();
    return true;
}

void AnvilGUI::On_Progress() {
    if (m_CurrentAnvil && m_ProgressBar) m_ProgressBar->SetFillAmount(m_CurrentAnvil->RepairProgress.Get());
}

void AnvilGUI::UpdateRequiredItemsList() {
    if (!m_RequiredItemsText) return;
    std::string& text = m_RequiredItemsText->text;
    if (!m_CurrentAnvil || !m_CurrentAnvil->InputHolder || !m_CurrentAnvil->InputHolder->HasItem()) {
        text = "<size=10><i>Place an item here...</i></size>";
        return;
    }
    if (!m_CurrentAnvil->InputItemReadyForRepair.Get()) {
        text = "<size=10><i>This item doesn't require repairing...</i></size>";
        return;
    }
    text = "Requires: \n";
    for (const Anvil::RequiredItem& entry : m_CurrentAnvil->RequiredItems)
        text += "<color=" + (entry.HasEnough() ? m_EnoughHex : m_NotEnoughHex) + ">" + entry.Name + " x " +
                std::to_string(entry.Needs) + "</color> \n";
}

void AnvilGUI::On_InventoryStateChanged() {
    InventoryController* inventory = InventoryController::Instance();
    if (inventory && inventory->IsClosed() && m_Showing) Forget();
}

void AnvilGUI::Forget() {
    m_Showing = false;
    if (m_CurrentAnvil) {
        m_CurrentAnvil->RepairProgress.RemoveChangeListener({this, &AnvilGUI::On_Progress});
        m_CurrentAnvil->InputItemReadyForRepair.RemoveChangeListener({this, &AnvilGUI::On_Ready});
    }
    // Cleared before the rebuild so that the text falls back to its empty-slot hint.
    m_CurrentAnvil = nullptr;
    UpdateRequiredItemsList();
}

void AnvilGUI::Update() {
    // Forget clears flag and reference together, so a showing screen without an anvil means the
    // anvil was destroyed. Dropping the flag first keeps the close from running Forget.
    if (m_Showing && !m_CurrentAnvil) {
        m_Showing = false;
        CloseInventory();
    }
}

void AnvilGUI::OnDestroy() {
    if (m_Showing) Forget();
    if (m_InventoryContainer) m_InventoryContainer->Slot_Refreshed.RemoveListener({this, &AnvilGUI::On_SlotRefreshed});
    StopListeningToInventory();
}

} // namespace Emberwild::GUISystem
