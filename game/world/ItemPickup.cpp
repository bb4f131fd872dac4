/*
 * Holds one item in the world and hands it to the inventory on interaction. ItemToAdd is filled
 * from network instantiation data, from pickup data or from the default item name, the last two
 * stepping back if it is already set. OnInteract adds what fits, then Take announces it, puts any
 * rest back into the world and removes this object. Removal belongs to the owner: another peer
 * hides its copy and sends DestroyRPC, which the owner's handler answers by destroying the object.
 */
#include "game/world/ItemPickup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameController.h"
#include "game/core/MessageDisplayer.h"
#include "game/core/AudioUtils.h"
#include "game/items/InventoryController.h"
#include "game/items/gui/GUIController.h"
#include "game/items/gui/ItemContainer.h"
#include "game/multiplayer/NetworkActions.h"
#include "game/multiplayer/NetworkService.h"

namespace Emberwild {
namespace {

// The inventory's database comes first, the game controller's is the fallback; the result can
// still be null, so callers test it.
std::shared_ptr<const ItemDatabase> Database() {
    if (InventoryController* inventory = InventoryController::Instance(); inventory && inventory->Database())
        return inventory->Database();
    return GameController::ItemDatabase;
}

void Refuse(const std::string& why) { Engine::Log::Warning("[ItemPickup] - " + why + "; the pickup gives nothing"); }

} // namespace

// Settings are listed one by one, so a new one must be added here or copies get its default.
// ItemToAdd and pickup are left out of the list.
ItemPickup::ItemPickup(const ItemPickup& o)
    : InteractableObject(o),
      PickupReceiver(o),
      m_PickupMethod(o.m_PickupMethod),
      m_DefaultItem(o.m_DefaultItem),
      m_DefaultAmount(o.m_DefaultAmount),
      m_OnDestroySound(o.m_OnDestroySound),
      m_OnDestroyVolume(o.m_OnDestroyVolume) {}

void ItemPickup::Start() {
    const auto database = Database();
    ItemDataPtr data;
    if (!ItemToAdd && !m_DefaultItem.empty() && database && database->FindItemByName(m_DefaultItem, data))
        ItemToAdd = std::make_shared<SavableItem>(data, m_DefaultAmount);
}

std::optional<PickupData> ItemPickup::ReadData(const Net::Values& data) {
    // The size is tested before each access, and an element of another type gives null, so the
    // data is taken whole or not at all.
    const std::int32_t* id = data.size() == 3 ? data[0].Get<std::int32_t>() : nullptr;
    const std::int32_t* stack = data.size() == 3 ? data[1].Get<std::int32_t>() : nullptr;
    const float* durability = data.size() == 3 ? data[2].Get<float>() : nullptr;
    if (!id || !stack || !durability) {
        Refuse("instantiation data is not [item id, stack, durability]");
        return std::nullopt;
    }
    return PickupData{*id, *stack, *durability};
}

void ItemPickup::OnNetworkInstantiate(const Net::InstantiationInfo& info) {
    // The view exists only from here on. Whoever took the item asks the owner to remove it.
    if (NetworkObject* identity = GetComponent<NetworkObject>(); identity && identity->View()) {
        // A Ref and not a bare this, tested in the callback because the call can arrive after the
        // component is gone.
        const Engine::Ref<ItemPickup> self(this);
        identity->View()->RegisterRpc("DestroyRPC", [self](const Net::Values&, const Net::RpcInfo&) {
            if (self && IsMine(self->gameObject())) NetworkDestroy(self->gameObject());
        });
    }
    if (const auto data = ReadData(info.data)) ApplyData(*data);
}

// The instantiation data, when there was one, already gave the item.
void ItemPickup::OnPickupData(const PickupData& data) {
    if (!ItemToAdd) ApplyData(data);
}

// Data from a peer is checked against the database before anything is given.
void ItemPickup::ApplyData(const PickupData& data) {
    const auto database = Database();
    ItemDataPtr item;
    if (!database || !database->FindItemById(data.ItemId, item))
        return Refuse("item id " + std::to_string(data.ItemId) + " is not in the database");
    if (item->IsBuildable()) return Refuse("'" + item->Name() + "' is a building piece");
    // With a stack size of 10, stacks 1 to 10 pass, while 0 and 11 are refused.
    if (data.Stack < 1 || data.Stack > item->StackSize())
        return Refuse("stack " + std::to_string(data.Stack) + " of '" + item->Name() + "' is outside 1.." +
                      std::to_string(item->StackSize()));
    // Exactly -1 stands for no durability given, the same mark DropRest sends; the item then keeps
    // the database's properties.
    if (data.Durability == -1.0f) {
        ItemToAdd = std::make_shared<SavableItem>(item, data.Stack);
        return;
    }
    const auto durability = GetPropertyValue(item->PropertyValues(), "Durability");
    if (!std::isfinite(data.Durability) || !durability)
        return Refuse("durability of '" + item->Name() + "' is not -1 or a finite number it can hold");
    // The property's default serves as the upper limit: with a default of 100, 130 becomes 100 and
    // -5 becomes 0. Non-finite values were refused above, since clamp would not stop NaN.
    const float value = std::clamp(data.Durability, 0.0f, durability->Float().Default());
    const ItemProperty::ValueList properties = ChangePropertyValue(item->PropertyValues(), "Durability", value);
    ItemToAdd = std::make_shared<SavableItem>(item, data.Stack, &properties);
}

std::shared_ptr<ItemProperty::Value> ItemPickup::GetPropertyValue(const ItemProperty::ValueList& properties,
                                                                  const std::string& name) {
    for (const auto& property : properties)
        if (property && property->Name() == name) return property;
    return nullptr;
}

ItemProperty::ValueList ItemPickup::ChangePropertyValue(const ItemProperty::ValueList& properties,
                                                        const std::string& name, float value) {
    ItemProperty::ValueList result;
    for (const auto& property : properties) {
        if (!property) continue;
        // Changes are made on a clone, because the listed properties belong to the shared database
        // item.
        std::shared_ptr<ItemProperty::Value> copy = property->GetClone();
        if (copy->Name() == name) {
            // The old default is kept beside the new value, so the limit read from it does not
            // shrink with wear.
            const ItemProperty::Float changed(value, property->Float().Default());
            copy->SetValue(ItemProperty::Type::Float, changed, false);
        }
        result.push_back(std::move(copy));
    }
    return result;
}

std::string ItemPickup::InteractionPrompt() const {
    if (!ItemToAdd || !ItemToAdd->ItemData()) return {};
    // The count shows from two upwards: a single item reads "Wood", five read "Wood x 5".
    const int count = ItemToAdd->CurrentInStack();
    return ItemToAdd->Name() + (count >= 2 ? " x " + std::to_string(count) : "");
}

void ItemPickup::OnInteract(PlayerEventHandler&) {
    // The pickup flag blocks a second take while this object is still waiting to be destroyed.
    if (m_PickupMethod == PickupMethod::WalkOver || !ItemToAdd || pickup) return;
    GUISystem::GUIController* screens = GUISystem::GUIController::Instance();
    GUISystem::ItemContainer* inventory = screens ? screens->GetContainer("Inventory") : nullptr;
    // Stays 0 when there is no inventory container, which then ends in the same branch as a full
    // one.
    int added = 0;
    if (inventory) inventory->TryAddItem(*ItemToAdd, added);
    if (added <= 0) {
        // The item stays in the world for when there is room.
        if (MessageDisplayer* display = MessageDisplayer::Instance()) display->PushMessage("Inventory is full!");
        return;
    }
    Take(added);
}

void ItemPickup::Take(int added) {
    if (m_OnDestroySound && GameController::Audio) GameController::Audio->Play2D(m_OnDestroySound, m_OnDestroyVolume);
    if (MessageDisplayer* display = MessageDisplayer::Instance())
        display->PushMessage("Picked up <color=yellow>" + ItemToAdd->Name() + "</color> x " + std::to_string(added),
                             {0, 0, 0, 0}, 16);
    pickup = true;
    // With 10 in the stack and 7 added, 3 go back as a new pickup. This comes before Remove
    // because DropRest still needs this object's item and position.
    const int rest = ItemToAdd->CurrentInStack() - added;
    if (rest > 0) DropRest(rest);
    Remove();
}

// What did not fit goes back to the world as a pickup of its own.
void ItemPickup::DropRest(int rest) {
    InventoryController* controller = InventoryController::Instance();
    if (!controller) return;
    // Starts at -1 and is replaced just for an item that has durability, so a worn item keeps its
    // current value when the receiving pickup applies the data.
    PickupData data{ItemToAdd->Id(), rest, -1.0f};
    std::shared_ptr<ItemProperty::Value> durability;
    if (ItemToAdd->FindPropertyValue("Durability", durability)) data.Durability = durability->Float().Current();
    controller->SpawnPickup("Pickups/" + ItemToAdd->ItemData()->WorldObject(), transform().position(), data);
}

// Hidden at once, so a second press before the owner's destroy arrives takes nothing.
void ItemPickup::Remove() {
    Engine::GameObject& object = gameObject();
    if (IsMine(object)) {
        NetworkDestroy(object);
        return;
    }
    object.SetActive(false);
    const NetworkObject* identity = GetComponent<NetworkObject>();
    // Sent to the owner alone, whose handler from OnNetworkInstantiate destroys the object;
    // without a client or identity the object just stays hidden.
    if (Net::NetworkClient* client = NetworkService::Client(); client && identity)
        client->RpcToPlayer(identity->viewId, "DestroyRPC", identity->owner);
}

} // namespace Emberwild
