/*
 * Builds JSON from the player's items and the crafting screen by reading the live game objects.
 * AddPlayerItems writes into an object the caller owns, while CraftingState returns a new one.
 * Both pass their data through small helpers, and SlotEntry gives a filled slot its common form.
 * An object that is not there shows as null, an empty array or a left-out key, so readers must
 * allow for each.
 */
#include "apps/emberwild/ItemReport.h"

#include "engine/core/GameObject.h"
#include "game/core/PlayerEventHandler.h"
#include "game/crafting/CraftingGUI.h"
#include "game/items/InventoryController.h"

using nlohmann::json;

namespace Emberwild::Driver {
namespace {

json Entries(const CollectionUtils::HolderList& holders) {
    json entries = json::array();
    // The slot number is the index in the holder list, not in the output: items in holders 0 and 3
    // give two entries with slots 0 and 3. The HasItem test also keeps SlotEntry's precondition.
    for (std::size_t i = 0; i < holders.size(); ++i)
        if (holders[i] && holders[i]->HasItem()) entries.push_back(SlotEntry(*holders[i], static_cast<int>(i)));
    return entries;
}

json Collections(const InventoryController& inventory) {
    json collections{{"Inventory", Entries(inventory.InventoryHolders())},
                     {"Hotbar", Entries(inventory.HotbarHolders())}};
    const auto& names = inventory.EquipmentList();
    const auto& holders = inventory.GetEquipmentHolders();
    // Names and holders are paired by index, up to the end of the shorter list. Each holder goes
    // in as a list of its own, so the slot of an equipped item is 0 under its equipment name.
    for (std::size_t i = 0; i < names.size() && i < holders.size(); ++i) collections[names[i]] = Entries({holders[i]});
    return collections;
}

json Rows(const GUISystem::RecipeInspector& inspector) {
    json rows = json::array();
    // Table rows with an empty type show no ingredient and are left out.
    for (const auto& row : inspector.m_RequiredItemsTable)
        if (row && !row->Type().empty())
            rows.push_back({{"type", row->Type()},
                            {"amount", row->Amount()},
                            {"total", row->Total()},
                            {"have", row->Have()},
                            {"enough", row->Enough()}});
    return rows;
}

json Queue(const GUISystem::CraftingQueue* queue) {
    json entries = json::array();
    if (!queue) return entries;
    // An element without a result keeps its place with an empty name, so the positions of later
    // entries do not shift.
    for (const GUISystem::QueueElement* element : queue->Elements())
        entries.push_back({{"item", element->Result() ? element->Result()->Name() : ""},
                           {"units", element->AmountRemained()},
                           {"seconds", element->ShownSeconds()},
                           {"progress", element->Progress()},
                           {"text", element->RemainedTimeText()}});
    return entries;
}

} // namespace

// The holder must contain an item, since it is dereferenced without a test; Entries checks this
// before calling.
json SlotEntry(const ItemHolder& holder, int slot) {
    const SavableItem& item = *holder.CurrentItem();
    const auto number = [&item](const char* property) {
        std::shared_ptr<ItemProperty::Value> value;
        return item.FindPropertyValue(property, value) ? json(value->Float().Current()) : json(nullptr);
    };
    json entry{
        {"slot", slot}, {"item", item.Name()}, {"amount", item.CurrentInStack()}, {"durability", number("Durability")}};
    // Unlike durability, which is present as null when missing, these keys appear only on items
    // that have the property.
    for (const auto& [key, property] : {std::pair{"burn_time", "Burn Time"}, {"fuel_time", "Fuel Time"}})
        if (item.HasProperty(property)) entry[key] = number(property);
    return entry;
}

void AddPlayerItems(json& player, const PlayerEventHandler& hub) {
    // Written before the inventory is looked up, so it is there even when the collections and
    // texts are not.
    player["defense"] = hub.Defense.Get();
    const InventoryController* inventory = InventoryController::Instance();
    // A disabled inventory counts as none.
    if (!inventory || !inventory->enabled()) return;
    player["collections"] = Collections(*inventory);
    player["item_texts"] = {{"Inventory", inventory->GetItemDataText()},
                            {"Hotbar", inventory->GetHotbarDataText()},
                            {"Equipment", inventory->GetEquipDataText()}};
}

json CraftingState() {
    const GUISystem::CraftingGUI* gui = GUISystem::CraftingGUI::Instance();
    if (!gui) return nullptr;
    json state{{"open", gui->active}, {"queue", Queue(gui->craftingQueue.Get())}};
    const auto* menu = Engine::GameObject::FindObjectOfType<GUISystem::CraftingMenu>(true);
    const GUISystem::CraftingCategory* tab = menu ? menu->SelectedCategory.Get().Get() : nullptr;
    state["tab"] = tab ? json(tab->DisplayName()) : json(nullptr);
    json recipes = json::array();
    // Without an inspector the keys inspected, amount, eta and rows are left out, while recipes is
    // still written as an empty array.
    if (const GUISystem::RecipeInspector* inspector = gui->recipeInspector.Get()) {
        if (inspector->m_CraftingList)
            for (const GUISystem::RecipeSlot* slot : inspector->m_CraftingList->ShownSlots())
                recipes.push_back(slot->Result ? slot->Result->Name() : "");
        // An inspected item counts only while its window is open; otherwise inspected is null and
        // rows is empty. The amount and eta are written in both cases.
        const bool shown = inspector->m_Window && inspector->m_Window->IsOpen && inspector->InspectedItem();
        state["inspected"] = shown ? json(inspector->InspectedItem()->Name()) : json(nullptr);
        state["amount"] = inspector->DesiredAmount();
        state["eta"] = inspector->TotalSeconds();
        state["rows"] = shown ? Rows(*inspector) : json::array();
    }
    state["recipes"] = recipes;
    return state;
}

} // namespace Emberwild::Driver
