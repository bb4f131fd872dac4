/*
 * Owns the player's inventory, hotbar and equipment holders and shares them with the GUI
 * collections that show them. Awake() builds the holders, and HoldersOf() then turns a collection
 * name into a holder list for adding, clearing, dropping and loading. SetPlayer() ties the
 * controller to a player, whose damage wears the equipment and whose death empties the
 * collections. Dropping an item spawns a pickup and clears the slot afterwards. The text methods
 * save the three holder lists and load them back by position, and loading equipment also announces
 * each place and recomputes the player's defense.
 */
#include "game/items/InventoryController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/ItemCollectionText.h"
#include "game/multiplayer/NetworkActions.h"
#include "engine/util/Random.h"

namespace Emberwild {
namespace {

CollectionUtils::HolderList MakeHolders(int count) {
    CollectionUtils::HolderList holders;
    // Each slot needs a holder of its own; filling the vector with copies of one pointer would
    // make all slots the same slot. A count of zero or less gives an empty list.
    for (int i = 0; i < count; ++i) holders.push_back(std::make_shared<ItemHolder>());
    return holders;
}

} // namespace

InventoryController::InventoryController(InventorySettings settings) : m_Settings(std::move(settings)) {}

InventoryController* InventoryController::Instance() {
    static Engine::Ref<InventoryController> instance;
    // The search runs only while the reference is empty, so a controller that has gone is replaced
    // by the next one found.
    if (!instance) instance = Engine::GameObject::FindObjectOfType<InventoryController>(true);
    return instance.Get();
}

void InventoryController::Awake() {
    // Without a database no holders are made and the component stays disabled. The methods that
    // look items up test enabled() before they dereference Database().
    if (!m_Settings.Database) {
        Engine::Log::Error("No ItemDatabase specified, the inventory will be disabled!");
        SetEnabled(false);
        return;
    }
    // From here on SetState.Try() runs TryChange_State(), which InventoryAction() and
    // On_PlayerDeath() rely on.
    SetState.SetTryer(BindTo<bool(InventoryState&)>(this, &InventoryController::TryChange_State));
    if (m_Settings.GuiRoot) m_AllCollections = m_Settings.GuiRoot->GetComponentsInChildren<ItemCollection>(true);

    m_InventoryCollection = MakeHolders(m_Settings.InventorySize);
    m_HotbarCollection = MakeHolders(m_Settings.HotbarSize);
    if (ItemCollection* inventory = FindCollection("Inventory")) inventory->Setup(m_InventoryCollection);
    if (ItemCollection* hotbar = FindCollection("Hotbar")) hotbar->Setup(m_HotbarCollection);

    for (const std::string& name : m_Settings.EquipmentList) {
        auto holder = std::make_shared<ItemHolder>();
        // Both lists grow in step with EquipmentList, so one index means the same place in all
        // three; HoldersOf() and SetEquipFromText() depend on that. They are filled before the GUI
        // lookup, so a place without a GUI collection still works and only logs an error.
        m_EquipmentHolders.push_back(holder);
        m_EquipmentSingles.push_back({holder});
        if (ItemCollection* collection = FindCollection(name))
            collection->Setup({holder});
        else
            Engine::Log::Error("No GUI collection with the name '" + name + "' was found!");
    }
}

ItemCollection* InventoryController::FindCollection(const std::string& name) const {
    for (ItemCollection* collection : m_AllCollections)
        if (collection && collection->Name() == name) return collection;
    return nullptr;
}

// The screens show the controller's own holders, so without a screen (a
// headless game) the player's collections are still reachable by name.
const CollectionUtils::HolderList* InventoryController::HoldersOf(const std::string& name) const {
    // A GUI collection with this name wins, which also makes collections reachable that the
    // controller does not own.
    if (ItemCollection* collection = FindCollection(name)) return &collection->Holders();
    if (name == "Inventory") return &m_InventoryCollection;
    if (name == "Hotbar") return &m_HotbarCollection;
    // An equipment place is returned as a list of one holder, so the code that works on whole
    // collections can treat "one place" the same way. The returned pointer refers to the member
    // list and must not outlive the controller.
    for (std::size_t i = 0; i < m_Settings.EquipmentList.size() && i < m_EquipmentHolders.size(); ++i)
        if (m_Settings.EquipmentList[i] == name) return &m_EquipmentSingles[i];
    return nullptr;
}

// Accepts every state it is given. The close and donate buttons show in any open state, and the
// control buttons only while the inventory is closed.
bool InventoryController::TryChange_State(InventoryState& state) {
    State.Set(state);
    // A slot selected on the screen just left must not stay selected (nor inspected) behind it.
    if (Engine::EventSystem* events = Engine::EventSystem::current()) events->SetSelectedGameObject(nullptr);
    bool open = state != InventoryState::Closed;
    Show(m_Settings.CloseButton, open);
    Show(m_Settings.DonateButton, open);
    Show(m_Settings.ControlButtons, !open);
    return true;
}

void InventoryController::Show(const Engine::Ref<Engine::GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

void InventoryController::SetPlayer(PlayerEventHandler* player) {
    // The former player's listeners go first, so setting the same player again does not register
    // them twice, and passing null simply unbinds.
    UnbindPlayer();
    m_Player = player;
    if (!player) return;
    player->ChangeHealth.AddListener(
        BindTo<void(const HealthEventData&)>(this, &InventoryController::OnChanged_PlayerHealth));
    player->Death.AddListener(BindTo<void()>(this, &InventoryController::On_PlayerDeath));
}

void InventoryController::UnbindPlayer() {
    if (!m_Player) return;
    // The removal names the same object and method pairs that SetPlayer() registered; a listener
    // added there needs its counterpart here.
    m_Player->ChangeHealth.RemoveListener({this, &InventoryController::OnChanged_PlayerHealth});
    m_Player->Death.RemoveListener({this, &InventoryController::On_PlayerDeath});
    m_Player = nullptr;
}

// The player may outlive this controller, and its events must not go on calling it.
void InventoryController::OnDestroy() { UnbindPlayer(); }

// Only blows wear armour; hunger and thirst do not.
void InventoryController::OnChanged_PlayerHealth(const HealthEventData& data) {
    if (data.Delta >= 0 || data.DamageType != DamageType::Generic) return;
    for (const auto& holder : m_EquipmentHolders) {
        if (!holder || !holder->HasItem()) continue;
        std::shared_ptr<ItemProperty::Value> durability;
        if (!holder->CurrentItem()->FindPropertyValue("Durability", durability)) continue;
        const ItemProperty::Float& current = durability->Float();
        // A blow costs each worn piece one point however hard it was: 5 of 100 becomes 4 of 100.
        // The default is written back unchanged because RestoreDurability() uses it as the
        // maximum.
        durability->SetValue(ItemProperty::Type::Float, ItemProperty::Float(current.Current() - 1, current.Default()),
                             true);
        // A piece that goes from 1 to 0 is used up and leaves its place empty.
        if (durability->Float().Current() <= 0) holder->SetItem(nullptr);
    }
}

void InventoryController::On_PlayerDeath() {
    // The screen is closed before the holders are emptied. The items are deleted here, not dropped
    // into the world.
    if (!IsClosed()) SetState.Try(InventoryState::Closed);
    RemoveItemsFromCollection("Inventory");
    RemoveItemsFromCollection("Hotbar");
    for (const std::string& name : m_Settings.EquipmentList) RemoveItemsFromCollection(name);
}

void InventoryController::InventoryAction() {
    // A toggle: any open state, not just Normal, goes back to Closed.
    SetState.Try(IsClosed() ? InventoryState::Normal : InventoryState::Closed);
}

// The shared end of the AddItemToCollection() overloads and of the loaders. The early returns do
// not touch `added`, so callers set it to 0 beforehand.
bool InventoryController::AddResolved(const ItemDataPtr& item, int amount, std::optional<int> slotId,
                                      const std::string& collection, int& added) {
    const CollectionUtils::HolderList* holders = HoldersOf(collection);
    if (!holders) {
        Engine::Log::Warning("No collection with the name '" + collection + "' was found! No item added.");
        return false;
    }
    if (!item) return false;
    // Without a slot the amount may spread over several holders in slot order; with one, only that
    // holder is tried and the rest of the amount is not placed elsewhere.
    if (!slotId) return CollectionUtils::AddItem(item, amount, *holders, added);
    // A slot outside the collection adds nothing rather than reading past it.
    if (*slotId < 0 || static_cast<std::size_t>(*slotId) >= holders->size()) return false;
    const ItemHolderPtr& holder = (*holders)[static_cast<std::size_t>(*slotId)];
    return holder && CollectionUtils::AddItem(item, amount, *holder, added);
}

bool InventoryController::AddItemToCollection(int itemID, int amount, const std::string& collection, int& added) {
    added = 0;
    if (!enabled()) return false;
    // Starts out null, and AddResolved() refuses a null item, so a failed lookup adds nothing and
    // returns false.
    ItemDataPtr item;
    Database()->FindItemById(itemID, item);
    return AddResolved(item, amount, std::nullopt, collection, added);
}

bool InventoryController::AddItemToCollection(int itemID, int amount, int slotId, const std::string& collection,
                                              int& added) {
    added = 0;
    if (!enabled()) return false;
    ItemDataPtr item;
    Database()->FindItemById(itemID, item);
    return AddResolved(item, amount, slotId, collection, added);
}

bool InventoryController::AddItemToCollection(const std::string& itemName, int amount, const std::string& collection,
                                              int& added) {
    added = 0;
    if (!enabled()) return false;
    ItemDataPtr item;
    Database()->FindItemByName(itemName, item);
    return AddResolved(item, amount, std::nullopt, collection, added);
}

int InventoryController::GetItemCount(const std::string& name) const {
    // Counts the "Inventory" collection alone; items on the hotbar or worn are not included.
    // RemoveItems() takes from the same collection, so the two agree on what is available.
    const auto* holders = HoldersOf("Inventory");
    return holders ? CollectionUtils::GetItemCount(name, *holders) : 0;
}

void InventoryController::RemoveItems(const std::string& itemName, int amount) {
    if (!enabled()) return;
    int removed = 0;
    // The total taken is not passed on, so a caller that needs the full amount has to check
    // GetItemCount() first.
    if (const auto* holders = HoldersOf("Inventory")) CollectionUtils::RemoveItems(itemName, amount, *holders, removed);
}

bool InventoryController::TryRemoveItem(const SavableItem& item) {
    if (!enabled()) return false;
    // The GUI collections are searched first, and they can include ones beyond the controller's
    // own.
    for (ItemCollection* collection : m_AllCollections)
        if (collection && CollectionUtils::TryRemoveItem(item, collection->Holders())) return true;
    // The controller's own lists come second, which finds the item when there is no GUI to show
    // them.
    for (const auto* holders : {&m_InventoryCollection, &m_HotbarCollection, &m_EquipmentHolders})
        if (CollectionUtils::TryRemoveItem(item, *holders)) return true;
    return false;
}

// Gives false, with the slot untouched, for an item without data or a world object and for a
// buildable one. A null `parentHolder` is allowed: the pickup is made and no slot is cleared.
bool InventoryController::Try_DropItem(const SavableItemPtr& item, ItemHolder* parentHolder) {
    if (!item || !item->ItemData() || item->ItemData()->WorldObject().empty() || item->ItemData()->IsBuildable())
        return false;
    // The -1 stays in place for an item that has no "Durability" property.
    PickupData data{item->Id(), item->CurrentInStack(), -1.0f};
    std::shared_ptr<ItemProperty::Value> durability;
    if (item->FindPropertyValue("Durability", durability)) data.Durability = durability->Float().Current();

    // Drops leave from in front of the world camera (this object's place when there is none).
    const Engine::Transform& origin =
        GameController::WorldCamera ? GameController::WorldCamera->transform() : transform();
    // The offset is turned by the origin's rotation, so it keeps its direction relative to the
    // view whichever way the camera looks.
    Engine::Vector3 position = origin.position() + origin.rotation() * m_Settings.DropOffset;
    Engine::GameObject* pickup = SpawnPickup("Pickups/" + item->ItemData()->WorldObject(), position, data);
    // Nothing was created, so nothing may leave the slot.
    if (!pickup) return false;
    LaunchPickup(*pickup, origin.forward());
    // SpawnPickup() has already delivered id, stack and durability; this hands the local receivers
    // the item object itself, with its other properties.
    for (PickupReceiver* receiver : pickup->GetComponentsInChildren<PickupReceiver>(true)) receiver->SetItemToAdd(item);
    // The last step on purpose: every failure above returns while the item is still in its holder.
    if (parentHolder) parentHolder->SetItem(nullptr);
    return true;
}

// Spins the pickup (the body's angular-velocity cap tames the large
// degree-based figure), throws it along the view, and keeps it from
// colliding with the player who threw it.
void InventoryController::LaunchPickup(Engine::GameObject& pickup, Engine::Vector3 forward) {
    auto* body = pickup.GetComponent<Engine::Rigidbody>();
    if (!body) return;
    body->SetAngularVelocity(Engine::Random::rotation().EulerAngles() * m_Settings.DropAngularFactor);
    body->AddForce(forward * m_Settings.DropSpeed, Engine::ForceMode::VelocityChange);
    Engine::Collider* thrown = pickup.GetComponentInChildren<Engine::Collider>();
    // With no player bound, or no collider on either side, the throw still happens and only the
    // collision exception is left out.
    Engine::Collider* thrower = m_Player ? m_Player->GetComponent<Engine::Collider>() : nullptr;
    if (thrown && thrower) Engine::Physics::IgnoreCollision(thrower, thrown);
}

// Local instantiation until rooms bind network instantiation here; the data
// goes to the pickup exactly as the network would deliver it to every client.
Engine::GameObject* InventoryController::SpawnPickup(const std::string& path, Engine::Vector3 position,
                                                     const PickupData& data) {
    // Every client reads the same data from the instantiation.
    Engine::GameObject* pickup =
        NetworkInstantiate(path, position, Engine::Random::rotation(),
                           {Net::Value(data.ItemId), Net::Value(data.Stack), Net::Value(data.Durability)});
    if (!pickup) return nullptr;
    // Receivers on child objects get the data too, in the same id, stack and durability that went
    // into the instantiation values.
    for (PickupReceiver* receiver : pickup->GetComponentsInChildren<PickupReceiver>(true)) receiver->OnPickupData(data);
    return pickup;
}

void InventoryController::RemoveItemsFromCollection(const std::string& collection) {
    // The holders themselves stay, since the GUI shares them; only their contents go. An unknown
    // name does nothing.
    if (const auto* holders = HoldersOf(collection))
        for (const auto& holder : *holders)
            if (holder) holder->SetItem(nullptr);
}

void InventoryController::DropItemsFromCollection(const std::string& collection) {
    const auto* holders = HoldersOf(collection);
    if (!holders) return;
    for (const auto& holder : *holders) {
        if (!holder || !holder->HasItem()) continue;
        // A pointer of its own keeps the item alive while Try_DropItem() empties the holder it
        // came from.
        SavableItemPtr item = holder->CurrentItem();
        // Whatever cannot be dropped is deleted, so the collection ends up empty either way. After
        // a successful drop the holder has already been cleared.
        if (!item->ItemData() || item->ItemData()->IsBuildable() || !Try_DropItem(item, holder.get()))
            holder->SetItem(nullptr);
    }
}

std::string InventoryController::GetItemDataText() const { return ItemCollectionText::Write(m_InventoryCollection); }
std::string InventoryController::GetHotbarDataText() const { return ItemCollectionText::Write(m_HotbarCollection); }
// The loaders match entries to holders by position, so reordering EquipmentList changes which
// place a saved entry is loaded into.
std::string InventoryController::GetEquipDataText() const { return ItemCollectionText::Write(m_EquipmentHolders); }

namespace {

void WarnUnreadable(const std::string& collection, const ItemCollectionText::Parsed& parsed, int unknownIds) {
    // The two counts are independent, so one text can cause both warnings.
    if (parsed.Unparsable > 0)
        Engine::Log::Warning("[InventoryController] - the saved text of '" + collection + "' holds " +
                             std::to_string(parsed.Unparsable) + " unreadable numbers; those entries load empty");
    if (unknownIds > 0)
        Engine::Log::Warning("[InventoryController] - the saved text of '" + collection + "' names " +
                             std::to_string(unknownIds) + " items the database does not know; they were skipped");
}

// The entry's item; null for an empty entry or an id the database lacks (counted in `unknown`).
ItemDataPtr ItemOf(const ItemDatabase& database, const ItemCollectionText::Entry& entry, int& unknown) {
    ItemDataPtr item;
    // The empty marker is tested first, so an empty slot is neither looked up nor counted as
    // unknown.
    if (entry.Id != ItemCollectionText::kNone && !database.FindItemById(entry.Id, item)) ++unknown;
    return item;
}

} // namespace

void InventoryController::SetItemsFromText(const std::string& itemdatatext, const std::string& collection) {
    if (!enabled()) return;
    const CollectionUtils::HolderList* holders = HoldersOf(collection);
    // Parsed before anything is cleared: text that cannot be read leaves the collection as it was.
    const std::optional<ItemCollectionText::Parsed> parsed = ItemCollectionText::Read(itemdatatext);
    if (!holders || !parsed) {
        Engine::Log::Warning("[InventoryController] - the saved text of '" + collection +
                             (holders ? "' has fewer than three fields; nothing was loaded"
                                      : "' names no collection; nothing was loaded"));
        return;
    }
    // Without this, the saved stacks would be added to what the slots already hold.
    RemoveItemsFromCollection(collection);
    const bool keepsWear = collection == "Inventory" || collection == "Hotbar";
    int unknown = 0;
    // Stops at the shorter of the two lists: 30 entries for 24 holders load the first 24, and the
    // rest are ignored without a warning.
    for (std::size_t i = 0; i < parsed->Entries.size() && i < holders->size(); ++i) {
        const ItemCollectionText::Entry& entry = parsed->Entries[i];
        const ItemDataPtr item = ItemOf(*Database(), entry, unknown);
        if (!item) continue;
        int added = 0;
        // Each entry is tied to its own slot number, so the layout comes back as saved and a
        // skipped entry leaves its slot empty instead of moving later items up.
        AddResolved(item, entry.Stack, static_cast<int>(i), collection, added);
        // Wear is restored only if something was placed and the entry carries a durability;
        // otherwise the item keeps the value it was created with.
        if (keepsWear && added > 0 && entry.Durability != ItemCollectionText::kNone)
            RestoreDurability(*(*holders)[i], entry.Durability);
    }
    WarnUnreadable(collection, *parsed, unknown);
}

// Saved wear never exceeds the item's own maximum, which stays as defined.
void InventoryController::RestoreDurability(ItemHolder& holder, int durability) {
    std::shared_ptr<ItemProperty::Value> value;
    if (!holder.HasItem() || !holder.CurrentItem()->FindPropertyValue("Durability", value)) return;
    const float maximum = value->Float().Default();
    // With a maximum of 100, a saved 150 becomes 100 and a saved -5 becomes 0. The inner max keeps
    // a negative maximum from putting the upper bound below the lower one, for which std::clamp is
    // undefined.
    const float current = std::clamp(static_cast<float>(durability), 0.0f, std::max(maximum, 0.0f));
    value->SetValue(ItemProperty::Type::Float, ItemProperty::Float(current, maximum), true);
}

// Loads all equipment places from one text, entry i into place i. Unlike SetItemsFromText(), it
// checks that each piece fits its place, and it tells the listeners afterwards.
void InventoryController::SetEquipFromText(const std::string& itemdatatext) {
    if (!enabled()) return;
    const std::optional<ItemCollectionText::Parsed> parsed = ItemCollectionText::Read(itemdatatext);
    if (!parsed) {
        Engine::Log::Warning("[InventoryController] - the saved text of 'Equipment' has fewer than three fields; "
                             "nothing was loaded");
        return;
    }
    // A second load replaces what is worn rather than adding to it.
    for (const ItemHolderPtr& holder : m_EquipmentHolders) holder->SetItem(nullptr);
    int unknown = 0;
    for (std::size_t i = 0; i < parsed->Entries.size() && i < m_EquipmentHolders.size(); ++i) {
        const ItemCollectionText::Entry& entry = parsed->Entries[i];
        const ItemDataPtr item = ItemOf(*Database(), entry, unknown);
        if (!item) continue;
        ItemHolder& holder = *m_EquipmentHolders[i];
        // The index is valid for both lists because Awake() adds one holder for each name in
        // EquipmentList.
        WearFromText(holder, m_Settings.EquipmentList.at(i), item, entry.Stack);
        if (entry.Durability != ItemCollectionText::kNone) RestoreDurability(holder, entry.Durability);
    }
    WarnUnreadable("Equipment", *parsed, unknown);
    // Sent after the whole set is loaded, so a listener sees the final equipment, and for empty
    // holders too, so a place that lost its piece can be updated.
    for (const ItemHolderPtr& holder : m_EquipmentHolders) EquipmentChanged.Send(*holder);
    ApplyDefense();
}

void InventoryController::WearFromText(ItemHolder& holder, const std::string& place, const ItemDataPtr& item,
                                       int stack) {
    if (stack < 1) return;
    // The temporary item exists only to ask the holder whether it takes this kind of piece;
    // TryAddItem() then does the real placing.
    if (holder.Accepts(SavableItem(item, stack))) {
        int added = 0;
        holder.TryAddItem(item, stack, added);
        return;
    }
    Engine::Log::Warning("[InventoryController] - '" + item->Name() + "' is not worn on '" + place +
                         "'; it went to the inventory");
    int added = 0;
    // A refused piece is put in the inventory instead. SetItemsFromText() clears "Inventory"
    // before loading it, so the inventory has to be loaded before the equipment or this piece is
    // lost.
    AddResolved(item, stack, std::nullopt, "Inventory", added);
}

// Defense is the sum over every piece worn, so it never keeps a piece that went.
void InventoryController::ApplyDefense() {
    // Recomputed from zero each time: pieces with 3 and 5 give 8, and running it again still gives
    // 8. A piece without a "Defense" property adds nothing.
    int defense = 0;
    for (const ItemHolderPtr& holder : m_EquipmentHolders) {
        std::shared_ptr<ItemProperty::Value> value;
        if (holder->HasItem() && holder->CurrentItem()->FindPropertyValue("Defense", value))
            defense += value->Int().Current();
    }
    // The sum is not kept anywhere else, so a player bound after the equipment was loaded does not
    // receive it from SetPlayer().
    if (m_Player) m_Player->Defense.Set(defense);
}

} // namespace Emberwild
