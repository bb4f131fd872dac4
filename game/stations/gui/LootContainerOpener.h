#pragma once
// Shows the box the local player opened in the inventory's "Loot" grid.
#include "engine/core/Ref.h"
#include "game/items/gui/ItemContainer.h"
#include "game/stations/LootObject.h"
#include "game/stations/gui/StationScreenBinding.h"

namespace Emberwild::GUISystem {

class LootContainerOpener : public StationScreenBinding {
public:
    Engine::Ref<ItemContainer> m_ItemContainer;
    Engine::Ref<LootObject> m_CurLootObject;

    bool Try_OpenLootContainer(LootObject*& box);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override { StopListeningToInventory(); }
    void On_InventoryStateChanged() override;

private:
    bool m_Showing = false;
};

} // namespace Emberwild::GUISystem
