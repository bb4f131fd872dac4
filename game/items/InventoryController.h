#pragma once
// The player's items: creates the holders of the named collections once,
// binds them to the screens' collections, and offers adding, counting,
// removing and dropping, plus the inventory screen's open state.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "base/math/Vector3.h"
#include "game/core/Attempt.h"
#include "game/core/Message.h"
#include "game/core/Value.h"
#include "game/items/CollectionUtils.h"
#include "game/items/CraftData.h"
#include "game/items/InventoryState.h"
#include "game/items/ItemCollection.h"
#include "game/items/ItemDatabase.h"
#include "game/items/PickupReceiver.h"

namespace Emberwild {

class PlayerEventHandler;
class HealthEventData;
class SmeltingStation;
class LootObject;
class Anvil;

struct InventorySettings {
    std::shared_ptr<const Emberwild::ItemDatabase> Database; // null disables the inventory
    int InventorySize = 24;
    int HotbarSize = 6;
    std::vector<std::string> EquipmentList; // equipment collection names, in order
    Engine::Vector3 DropOffset{0, 0, 0.8f}; // camera-relative, scene units
    float DropAngularFactor = 150;
    float DropSpeed = 8;                     // scene units per second
    Engine::Ref<Engine::GameObject> GuiRoot; // holds the screens' collections; they must exist
                                             // when the controller is created, which binds them once
    Engine::Ref<Engine::GameObject> CloseButton;
    Engine::Ref<Engine::GameObject> DonateButton;
    Engine::Ref<Engine::GameObject> ControlButtons;
};

class InventoryController : public Engine::Component {
public:
    explicit InventoryController(InventorySettings settings = {});

    // The scene's one controller, found on first use and kept.
    static InventoryController* Instance();

    Value<InventoryState> State{InventoryState::Closed};
    Attempt<InventoryState> SetState;
    Attempt<SmeltingStation*> OpenFurnace;
    Attempt<SmeltingStation*> OpenCampfire;
    Attempt<LootObject*> OpenLootContainer;
    Attempt<Anvil*> OpenAnvil;
    Attempt<CraftData> CraftItem;
    Message<ItemHolder&> EquipmentChanged;

    bool IsClosed() const { return State.Is(InventoryState::Closed); }
    const std::shared_ptr<const ItemDatabase>& Database() const { return m_Settings.Database; }

    bool AddItemToCollection(int itemID, int amount, const std::string& collection, int& added);
    bool AddItemToCollection(int itemID, int amount, int slotId, const std::string& collection, int& added);
    bool AddItemToCollection(const std::string& itemName, int amount, const std::string& collection, int& added);
    int GetItemCount(const std::string& name) const;
    void RemoveItems(const std::string& itemName, int amount);
    bool TryRemoveItem(const SavableItem& item);
    // Drops into the world as "Pickups/<world object>"; an item that cannot
    // be created there stays where it is.
    bool Try_DropItem(const SavableItemPtr& item, ItemHolder* parentHolder);
    // The one place a dropped item's world object is created: network-instantiated
    // in a room with the data [id, stack, durability], so every client sees it.
    Engine::GameObject* SpawnPickup(const std::string& path, Engine::Vector3 position, const PickupData& data);
    const CollectionUtils::HolderList& GetEquipmentHolders() const { return m_EquipmentHolders; }
    const std::vector<std::string>& EquipmentList() const { return m_Settings.EquipmentList; }
    const CollectionUtils::HolderList& InventoryHolders() const { return m_InventoryCollection; }
    const CollectionUtils::HolderList& HotbarHolders() const { return m_HotbarCollection; }
    // Binds the local player's hub: armour wears on its health changes and
    // the items go at its death. A second call moves the binding.
    void SetPlayer(PlayerEventHandler* player);
    void InventoryAction();
    void RemoveItemsFromCollection(const std::string& collection);
    void DropItemsFromCollection(const std::string& collection);

    // The saved texts of the collections (ItemCollectionText); they change nothing.
    std::string GetItemDataText() const;
    std::string GetHotbarDataText() const;
    std::string GetEquipDataText() const;
    // Rebuilds the named collection from its text; a text of fewer than
    // three fields leaves it as it was. Durability is restored in
    // "Inventory" and "Hotbar" only.
    void SetItemsFromText(const std::string& itemdatatext, const std::string& collection);
    // Empties the equipment, fills it from the text (a piece its place does
    // not take goes to the inventory) and sets the defense of all it wears.
    void SetEquipFromText(const std::string& itemdatatext);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool TryChange_State(InventoryState& state);
    ItemCollection* FindCollection(const std::string& name) const;
    const CollectionUtils::HolderList* HoldersOf(const std::string& name) const;
    bool AddResolved(const ItemDataPtr& item, int amount, std::optional<int> slotId, const std::string& collection,
                     int& added);
    void LaunchPickup(Engine::GameObject& pickup, Engine::Vector3 forward);
    void Show(const Engine::Ref<Engine::GameObject>& object, bool visible);
    void OnChanged_PlayerHealth(const HealthEventData& data);
    void On_PlayerDeath();
    void UnbindPlayer();
    void RestoreDurability(ItemHolder& holder, int durability);
    void WearFromText(ItemHolder& holder, const std::string& place, const ItemDataPtr& item, int stack);
    void ApplyDefense();

    InventorySettings m_Settings;
    Engine::Ref<PlayerEventHandler> m_Player;
    std::vector<ItemCollection*> m_AllCollections;
    CollectionUtils::HolderList m_InventoryCollection;
    CollectionUtils::HolderList m_HotbarCollection;
    CollectionUtils::HolderList m_EquipmentHolders;
    std::vector<CollectionUtils::HolderList> m_EquipmentSingles; // one-holder lists, as bound to the screens
};

} // namespace Emberwild
