// Saved item texts come from the device's store, which anything may have
// written. Both readers take any text on the shipped database without a
// fault, never leave a stack above its item's stack size or a wear outside
// 0..maximum, and what they loaded writes back to a text that loads the same.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "content/items/ShippedItemDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Log.h"
#include "game/items/InventoryController.h"

namespace {

using namespace Emberwild;

InventoryController& Controller() {
    static Engine::HeadlessLoop* loop = [] {
        Engine::Log::SetEcho(false);
        return new Engine::HeadlessLoop();
    }();
    static InventoryController* controller = [] {
        InventorySettings settings;
        settings.Database = Content::LoadShippedItemDatabase();
        settings.EquipmentList = {"Head", "Torso", "Legs", "Feet"};
        return Engine::GameObject::Create("Inventory")->AddComponent<InventoryController>(settings);
    }();
    (void)loop;
    return *controller;
}

void CheckHolders(const CollectionUtils::HolderList& holders) {
    for (const ItemHolderPtr& holder : holders) {
        if (!holder->HasItem()) continue;
        const SavableItem& item = *holder->CurrentItem();
        if (item.CurrentInStack() < 1 || item.CurrentInStack() > item.ItemData()->StackSize()) __builtin_trap();
        std::shared_ptr<ItemProperty::Value> wear;
        if (item.FindPropertyValue("Durability", wear) &&
            (wear->Float().Current() < 0 || wear->Float().Current() > wear->Float().Default()))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InventoryController& inventory = Controller();
    const std::string text(reinterpret_cast<const char*>(data), size);
    inventory.SetItemsFromText(text, "Inventory");
    inventory.SetItemsFromText(text, "Hotbar");
    inventory.SetEquipFromText(text);
    CheckHolders(inventory.InventoryHolders());
    CheckHolders(inventory.HotbarHolders());
    CheckHolders(inventory.GetEquipmentHolders());
    const std::string written = inventory.GetItemDataText();
    inventory.SetItemsFromText(written, "Inventory");
    if (inventory.GetItemDataText() != written) __builtin_trap();
    return 0;
}
