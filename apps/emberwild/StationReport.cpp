/*
 * Writes the scene's smelting stations, anvils and boxes as JSON objects for the state report.
 * Each builder starts from the keys of Common and adds its own, then Numbered fills in the piece
 * number where there is one. The state of the inventory screen goes separately into the player's
 * object.
 */
#include "apps/emberwild/StationReport.h"

#include "apps/emberwild/ItemReport.h"
#include "engine/core/GameObject.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/InventoryController.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/stations/Anvil.h"
#include "game/stations/LootObject.h"
#include "game/stations/SmeltingStation.h"

using nlohmann::json;

namespace Emberwild::Driver {
namespace {

// A missing or empty holder gives null, so the key is present either way.
json Entry(const ItemHolderPtr& holder) {
    return holder && holder->HasItem() ? SlotEntry(*holder, holder->Index()) : json(nullptr);
}

// Empty holders are left out, so an entry's place in the array is not its slot: items in slots 0
// and 3 give two entries, and the holder's index passed to SlotEntry tells them apart.
json Entries(const std::vector<ItemHolderPtr>& holders) {
    json entries = json::array();
    for (const ItemHolderPtr& holder : holders)
        if (holder && holder->HasItem()) entries.push_back(SlotEntry(*holder, holder->Index()));
    return entries;
}

// `view` is null when no NetworkObject is found for the component. `piece_number` starts as null
// so that the key exists even when Numbered changes nothing.
json Common(const char* kind, const Engine::Component& c) {
    const Engine::Vector3 p = c.transform().position();
    const NetworkObject* identity = c.GetComponentInParent<NetworkObject>(true);
    return {{"kind", kind},
            {"name", c.name()},
            {"position", json::array({p.x, p.y, p.z})},
            {"view", identity ? json(identity->viewId) : json(nullptr)},
            {"piece_number", nullptr}};
}

// A negative id means no number and leaves the null in place; 0 is a valid number.
json Numbered(json o, int number) {
    if (number >= 0) o["piece_number"] = number;
    return o;
}

json Smelting(const SmeltingStation& s) {
    json o = Common("station", s);
    o["used"] = s.Used();
    o["burning"] = s.IsBurning.Get();
    o["progress"] = s.Progress.Get();
    o["fuel"] = Entry(s.FuelSlot);
    o["input"] = Entry(s.InputSlot);
    o["output"] = Entries(s.LootSlots);
    return o;
}

json AnvilState(Anvil& a) {
    json o = Common("station", a);
    o["used"] = a.Used();
    o["input"] = Entry(a.InputHolder);
    o["result"] = Entry(a.ResultHolder);
    o["ready"] = a.InputItemReadyForRepair.Get();
    o["repairing"] = a.Repairing.Active();
    o["progress"] = a.RepairProgress.Get();
    // Made an array up front, so an anvil that requires nothing reports [] and not null.
    json bill = json::array();
    for (const Anvil::RequiredItem& entry : a.RequiredItems)
        bill.push_back({{"item", entry.Name}, {"needs", entry.Needs}, {"has", entry.Has}});
    o["bill"] = bill;
    return o;
}

json Box(LootObject& box) {
    json o = Common("container", box);
    o["open"] = box.Open();
    o["lid"] = box.m_CurrentRotation;
    o["items"] = Entries(box.ItemHolders);
    return o;
}

const char* StateName(InventoryState state) {
    switch (state) {
    case InventoryState::Closed: return "Closed";
    case InventoryState::Normal: return "Normal";
    case InventoryState::Loot: return "Loot";
    case InventoryState::Furnace: return "Furnace";
    case InventoryState::Anvil: return "Anvil";
    case InventoryState::Campfire: return "Campfire";
    }
    // Reached just for a value outside the listed states; a new state needs its own case or it
    // reports as "Closed".
    return "Closed";
}

} // namespace

// Appends after whatever `objects` already holds: smelting stations first, then anvils, then
// boxes.
void AddStationObjects(json& objects) {
    using Engine::GameObject;
    for (SmeltingStation* s : GameObject::FindObjectsOfType<SmeltingStation>())
        objects.push_back(Numbered(Smelting(*s), s->Sync().id));
    for (Anvil* a : GameObject::FindObjectsOfType<Anvil>()) objects.push_back(Numbered(AnvilState(*a), a->Sync().id));
    for (LootObject* box : GameObject::FindObjectsOfType<LootObject>())
        objects.push_back(Numbered(Box(*box), box->id()));
}

// Without an inventory controller the key is left out. With one, assigning by key would turn a
// null `player` into an object, so pass an object here.
void AddPlayerScreen(json& player) {
    if (const InventoryController* inventory = InventoryController::Instance())
        player["screen"] = StateName(inventory->State.Get());
}

} // namespace Emberwild::Driver
