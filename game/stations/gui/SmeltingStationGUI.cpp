/*
 * Shows one smelting station at a time by mirroring its burning flag and progress while the
 * inventory is open. Start registers the screen for the attempt that matches m_Type, and
 * Try_OpenSmeltingStation attaches the listeners and grids. Forget detaches them when the
 * inventory closes or the screen is destroyed.
 */
#include "game/stations/gui/SmeltingStationGUI.h"

#include "game/core/ComponentDelegate.h"

namespace Emberwild::GUISystem {

SmeltingStationGUI::SmeltingStationGUI(const SmeltingStationGUI& o)
    : StationScreenBinding(o),
      m_Type(o.m_Type),
      m_LootContainer(o.m_LootContainer),
      m_Input(o.m_Input),
      m_Fuel(o.m_Fuel),
      m_ProgressBar(o.m_ProgressBar) {}

void SmeltingStationGUI::Start() {
    ListenToInventory();
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory) return;
    // Must choose by the same rule as SmeltingStation::OnInteract, or the attempt would reach the
    // wrong screen.
    auto& attempt = m_Type == SmeltingStationType::Campfire ? inventory->OpenCampfire : inventory->OpenFurnace;
    attempt.SetTryer(BindTo<bool(SmeltingStation*&)>(this, &SmeltingStationGUI::Try_OpenSmeltingStation));
}

bool SmeltingStationGUI::Try_OpenSmeltingStation(SmeltingStation*& station) {
    const InventoryState state =
        m_Type == SmeltingStationType::Campfire ? InventoryState::Campfire : InventoryState::Furnace;
    // Nothing is attached until the inventory has really opened, so a refusal needs no undoing.
    if (!station || !OpenIn(state)) return false;
    m_CurrentStation = station;
    m_Showing = true;
    station->IsBurning.AddChangeListener({this, &SmeltingStationGUI::On_StationBurning});
    station->Progress.AddChangeListener({this, &SmeltingStationGUI::On_StationProgress});
    On_StationProgress();
    if (m_Input) m_Input->Setup(station->InputSlot);
    if (m_Fuel) m_Fuel->Setup(station->FuelSlot);
    if (m_LootContainer) m_LootContainer->Setup(station->LootSlots);
    // The station may have been burning before the screen opened, so its state is copied once
    // instead of waiting for a change.
    On_StationBurning();
    return true;
}

void SmeltingStationGUI::On_StationBurning() {
    // Copied into the screen's own value so that FlamesIcon can keep one listener while stations
    // come and go.
    if (m_CurrentStation) IsBurning.Set(m_CurrentStation->IsBurning.Get());
}

void SmeltingStationGUI::On_StationProgress() {
    if (m_CurrentStation && m_ProgressBar) m_ProgressBar->SetFillAmount(m_CurrentStation->Progress.Get());
}

void SmeltingStationGUI::On_InventoryStateChanged() {
    InventoryController* inventory = InventoryController::Instance();
    if (inventory && inventory->IsClosed() && m_Showing) Forget();
}

void SmeltingStationGUI::Forget() {
    m_Showing = false;
    // The reference is empty if the station was destroyed, and then there is nothing to detach
    // from.
    if (m_CurrentStation) {
        m_CurrentStation->IsBurning.RemoveChangeListener({this, &SmeltingStationGUI::On_StationBurning});
        m_CurrentStation->Progress.RemoveChangeListener({this, &SmeltingStationGUI::On_StationProgress});
    }
    m_CurrentStation = nullptr;
}

void SmeltingStationGUI::Update() {
    if (m_Showing && !m_CurrentStation) {
        // Cleared before closing, so the state change that follows does not run Forget.
        m_Showing = false;
        CloseInventory();
    }
}

void SmeltingStationGUI::OnDestroy() {
    if (m_Showing) Forget();
    StopListeningToInventory();
}

} // namespace Emberwild::GUISystem
