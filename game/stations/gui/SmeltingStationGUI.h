#pragma once
// The screen of one station kind: fuel, input and output grids, the
// progress bar and the flame icon's burning state.
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/core/Value.h"
#include "game/items/gui/ItemContainer.h"
#include "game/stations/SmeltingStation.h"
#include "game/stations/gui/StationScreenBinding.h"

namespace Emberwild::GUISystem {

class SmeltingStationGUI : public StationScreenBinding {
public:
    SmeltingStationGUI() = default;
    SmeltingStationGUI(const SmeltingStationGUI& o);

    Value<bool> IsBurning{false};
    SmeltingStationType m_Type = SmeltingStationType::Furnace;
    Engine::Ref<ItemContainer> m_LootContainer, m_Input, m_Fuel;
    Engine::Ref<Engine::Image> m_ProgressBar;
    Engine::Ref<SmeltingStation> m_CurrentStation;

    bool Try_OpenSmeltingStation(SmeltingStation*& station);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void On_InventoryStateChanged() override;

private:
    void On_StationBurning();
    void On_StationProgress();
    void Forget();
    bool m_Showing = false;
};

} // namespace Emberwild::GUISystem
