/*
 * Keeps a row of item slots equal across a room by comparing slot snapshots. SetSlots must run
 * first: it hooks the holders, applies queued restores and then answers the players who asked too
 * early. From then on a local change reaches On_ItemHolderUpdated, is compared with m_Last and
 * goes out as SetItemRPC, while a received one passes Decode and is written to both the holder and
 * m_Last. The in-use flag travels separately and remembers who set it, so that the release can be
 * matched to that player.
 */
#include "game/stations/ContainerSync.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameController.h"
#include "game/items/InventoryController.h"
#include "game/items/ItemDatabase.h"
#include "game/multiplayer/NetworkObject.h"
#include "game/multiplayer/NetworkService.h"

namespace Emberwild {
namespace {

constexpr float kAnswerInterval = 2.0f; // seconds between two answers to the same asker

// Leaves `out` untouched and returns false when the index is past the end or the value does not
// hold a T, so callers can chain several reads in one condition.
template <class T> bool Arg(const Net::Values& args, std::size_t i, T& out) {
    const T* value = i < args.size() ? args[i].Get<T>() : nullptr;
    if (value) out = *value;
    return value != nullptr;
}

// The type is tested along with the name because callers go straight on to Float(). Null entries
// are skipped, and null comes back for items without durability.
std::shared_ptr<ItemProperty::Value> DurabilityOf(const ItemProperty::ValueList& values) {
    for (const auto& value : values)
        if (value && value->Name() == "Durability" && value->Type() == ItemProperty::Type::Float) return value;
    return nullptr;
}

} // namespace

ContainerSync::ContainerSync(Engine::Component& owner, std::string lockRpc)
    : m_Owner(owner), m_LockRpc(std::move(lockRpc)) {}

// Holders are shared pointers and may outlive this object, so their listeners have to go here.
// StopListeningToInventory and Unbind do nothing if they already ran.
ContainerSync::~ContainerSync() {
    StopListeningToInventory();
    Unbind();
    for (const ItemHolderPtr& slot : m_Slots)
        slot->Updated.RemoveListener({this, &ContainerSync::On_ItemHolderUpdated});
}

// An empty holder gives the default slot, which the wire treats as id -1. A durability of -1 means
// that the item has no such property, which is different from 0, a fully worn item.
SlotWire ContainerSync::Encode(const ItemHolder& holder) {
    if (!holder.HasItem()) return {};
    const SavableItem& item = *holder.CurrentItem();
    const auto durability = DurabilityOf(item.CurrentPropertyValues());
    return {item.Id(), item.CurrentInStack(), durability ? durability->Float().Current() : -1.0f};
}

SavedSlot ContainerSync::Saved(const ItemHolderPtr& holder) {
    if (!holder) return {};
    return Encode(*holder);
}

// Repairs odd values instead of refusing them, unlike Decode. With a stack size of 20, an amount
// of 50 becomes 20 and 0 becomes 1; with a maximum durability of 100, a saved 130 becomes 100.
// Null means an empty slot, an unknown id or no database yet.
SavableItemPtr ContainerSync::Make(const SavedSlot& slot) {
    ItemDataPtr data;
    const auto& database = GameController::ItemDatabase;
    if (slot.empty() || !database || !database->FindItemById(slot.id, data)) return nullptr;
    // The properties are cloned so that setting this item's durability does not alter the shared
    // item data.
    ItemProperty::ValueList values = ItemProperty::CloneProperties(data->PropertyValues());
    if (const auto property = DurabilityOf(values);
        property && slot.durability != -1.0f && std::isfinite(slot.durability)) {
        const float max = property->Float().Default();
        property->SetValue(ItemProperty::Type::Float, ItemProperty::Float(std::clamp(slot.durability, 0.0f, max), max),
                           false);
    }
    // std::clamp needs its upper bound to be no smaller than its lower one, so item data must have
    // a stack size of at least 1.
    return std::make_shared<SavableItem>(data, std::clamp(slot.amount, 1, data->StackSize()), &values);
}

// Pairs holders and slots by position and stops at the shorter list. An entry that yields no item
// leaves its holder as it was instead of emptying it.
void ContainerSync::Fill(const std::vector<ItemHolderPtr>& holders, const std::vector<SavedSlot>& slots) {
    for (std::size_t i = 0; i < holders.size() && i < slots.size(); ++i)
        if (SavableItemPtr item = Make(slots[i]); item && holders[i]) holders[i]->SetItem(std::move(item));
}

// The holders must not be null, and every number in answerOrder must be a valid slot index,
// because Answer uses them without a check. An empty list leaves Ready() false.
void ContainerSync::SetSlots(std::vector<ItemHolderPtr> slots, std::vector<int> answerOrder) {
    m_Slots = std::move(slots);
    m_AnswerOrder = std::move(answerOrder);
    m_Last.assign(m_Slots.size(), SlotWire{});
    for (std::size_t i = 0; i < m_Slots.size(); ++i) {
        m_Slots[i]->SetIndex(static_cast<int>(i));
        // Taken before the listener is added, so contents already in the holder count as known and
        // are not sent as a change.
        m_Last[i] = Encode(*m_Slots[i]);
        m_Slots[i]->Updated.AddListener({this, &ContainerSync::On_ItemHolderUpdated});
    }
    // Restores come before the answers below, so a waiting player receives the restored contents
    // and not the slots as they were before.
    ApplyRestore();
    // The set is moved out first, so the loop does not depend on m_WaitingAskers while the
    // AnswerExtra callback runs. A moved-from set has no guaranteed contents, hence the explicit
    // clear.
    const std::set<Net::ActorNumber> waiting = std::move(m_WaitingAskers);
    m_WaitingAskers.clear();
    for (Net::ActorNumber asker : waiting) Answer(asker);
}

// Looked up on every call instead of being cached, so callers must test for null each time.
Net::NetworkView* ContainerSync::View() const {
    const NetworkObject* identity = m_Owner.GetComponentInParent<NetworkObject>(true);
    return identity ? identity->View() : nullptr;
}

// Without a view nothing is marked as bound, so a later call can still succeed. A repeated call
// for the same view id does nothing.
void ContainerSync::Bind() {
    Net::NetworkView* view = View();
    if (!view || (m_Bound && m_BoundView == view->Id())) return;
    m_Bound = true;
    m_BoundView = view->Id();
    view->RegisterRpc("SetItemRPC", [this](const Net::Values& a, const Net::RpcInfo& i) { On_SetItemRPC(a, i); });
    view->RegisterRpc("AskItemsRPC", [this](const Net::Values&, const Net::RpcInfo& i) { On_AskItemsRPC(i); });
    view->RegisterRpc(m_LockRpc, [this](const Net::Values& a, const Net::RpcInfo& i) { On_LockRPC(a, i); });
    if (Net::NetworkClient* client = NetworkService::Client()) client->AddListener(this);
}

// Finds the view by its stored id through the client, not through the owner's components. Names
// given to RegisterRpc are removed here only if they are in the list below, so a new name has to
// be added there too.
void ContainerSync::Unbind() {
    if (!m_Bound) return;
    m_Bound = false;
    Net::NetworkClient* client = NetworkService::Client();
    if (!client) return;
    client->RemoveListener(this);
    // The view goes with a network destroy; a local destroy leaves it, so the handlers must not outlive us.
    if (Net::NetworkView* view = client->View(m_BoundView))
        for (const char* name : {"SetItemRPC", "AskItemsRPC", "BurnRPC", "ProgressRPC", "RepairRPC",
                                 "RepairFinishedRPC", "UsedRPC", "OpenRPC"})
            view->UnregisterRpc(name);
}

// Binding first sets m_Bound, without which Unbind would return early and leave the handler
// registered. If there is no view yet the handler is dropped, not queued.
void ContainerSync::RegisterRpc(const std::string& name, Net::NetworkView::RpcHandler handler) {
    Bind();
    if (Net::NetworkView* view = View()) view->RegisterRpc(name, std::move(handler));
}

bool ContainerSync::IsMaster() const {
    const Net::NetworkClient* client = NetworkService::Client();
    return !client || !client->InRoom() || client->IsMasterClient();
}

// Scene objects belong to whoever is master at the moment, so ownership moves with that role.
// Other objects follow their own isMine flag, and without a view the local device decides.
bool ContainerSync::IsOwner() const {
    const NetworkObject* identity = m_Owner.GetComponentInParent<NetworkObject>(true);
    if (!identity || !View()) return true;
    return View()->IsSceneView() ? IsMaster() : identity->isMine;
}

Net::ActorNumber ContainerSync::MasterActor() const {
    const Net::NetworkClient* client = NetworkService::Client();
    return client ? client->MasterActor() : Net::kNoActor;
}

Net::ActorNumber ContainerSync::LocalActor() const {
    const Net::NetworkClient* client = NetworkService::Client();
    return client ? client->LocalActor() : Net::kNoActor;
}

// The counters rise just for calls that are handed to the client, so offline changes leave them
// alone.
void ContainerSync::SendToOthers(const std::string& method, Net::Values args) {
    Net::NetworkClient* client = NetworkService::Client();
    if (!client || !client->InRoom() || !View()) return;
    ++m_Sent;
    if (method == "SetItemRPC") ++m_SentSlots;
    client->Rpc(View()->Id(), method, Net::RpcTarget::Others, std::move(args));
}

void ContainerSync::SendToPlayer(Net::ActorNumber player, const std::string& method, Net::Values args) const {
    Net::NetworkClient* client = NetworkService::Client();
    if (client && client->InRoom() && View()) client->RpcToPlayer(View()->Id(), method, player, std::move(args));
}

// Works from the index that SetSlots stored in the holder. If a stack drops from 5 to 4, the
// snapshot differs and is sent; a second update that still finds 4 sends nothing.
void ContainerSync::On_ItemHolderUpdated(ItemHolder& holder) {
    const int slot = holder.Index();
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_Slots.size()) return;
    const SlotWire wire = Encode(holder);
    // Burn and fuel ticks change properties the wire does not carry: sending them would spend the rate budget.
    if (wire == m_Last[static_cast<std::size_t>(slot)]) return;
    // Recorded before sending and also when no room exists, so m_Last follows the holder in both
    // cases.
    m_Last[static_cast<std::size_t>(slot)] = wire;
    SendToOthers("SetItemRPC", {slot, wire.id, wire.amount, wire.durability});
}

// Binding comes before the ownership test: an owner needs the handlers to hear requests, and an
// asker needs SetItemRPC registered before the answer arrives.
void ContainerSync::AskItems() {
    Bind();
    if (IsOwner()) return;
    const NetworkObject* identity = m_Owner.GetComponentInParent<NetworkObject>(true);
    Net::NetworkClient* client = NetworkService::Client();
    if (!identity || !client || !View()) return;
    const Net::ActorNumber owner = View()->IsSceneView() ? client->MasterActor() : identity->owner;
    client->RpcToPlayer(View()->Id(), "AskItemsRPC", owner);
}

// Storing the local actor as holder makes On_LockRPC refuse a release from another player while
// the screen is open here.
void ContainerSync::SetLocalLock(bool used) {
    m_Locked = used;
    m_LockHolder = used ? LocalActor() : Net::kNoActor;
    SendToOthers(m_LockRpc, {used});
}

void ContainerSync::LockUntilInventoryCloses() {
    InventoryController* inventory = InventoryController::Instance();
    // The flag keeps repeated openings from adding the same listener twice.
    if (inventory && !m_ListensToInventory) {
        inventory->State.AddChangeListener({this, &ContainerSync::On_InventoryStateChanged});
        m_ListensToInventory = true;
    }
    SetLocalLock(true);
}

void ContainerSync::On_InventoryStateChanged() {
    const InventoryController* inventory = InventoryController::Instance();
    // Other state changes also arrive here; the lock stays until the inventory is really closed.
    if (!inventory || !inventory->IsClosed()) return;
    StopListeningToInventory();
    SetLocalLock(false);
}

void ContainerSync::StopListeningToInventory() {
    if (!m_ListensToInventory) return;
    m_ListensToInventory = false;
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->State.RemoveChangeListener({this, &ContainerSync::On_InventoryStateChanged});
}

// The time is kept per sender and method, and moves on only when a warning is logged. Refusals at
// 10.0, 10.4 and 11.2 seconds log the first and the third, so a steady stream still shows up about
// once a second.
bool ContainerSync::Check(bool ok, const Net::RpcInfo& info, const std::string& method, const std::string& why) {
    if (ok) return true;
    const float now = Engine::Time::realtimeSinceStartup();
    auto [it, fresh] = m_LastWarning.try_emplace({info.sender, method}, now);
    if (fresh || now - it->second >= 1.0f) {
        it->second = now;
        Engine::Log::Warning("[" + m_Owner.name() + "] - refused \"" + method + "\" from player " +
                             std::to_string(info.sender) + ": " + why);
    }
    return false;
}

// The local actor is accepted as well, so a call that this device runs on itself passes.
bool ContainerSync::FromMaster(const Net::RpcInfo& info, const std::string& method) {
    return Check(info.sender == MasterActor() || info.sender == LocalActor(), info, method,
                 "only the master client sends it");
}

// Refuses bad values where Make would clamp them, and builds the item before any holder is
// touched. `slot` may already be written when the result is false, so callers must use the outputs
// only after true.
bool ContainerSync::Decode(const Net::Values& args, const Net::RpcInfo& info, int& slot, SavableItemPtr& item) {
    int id = 0, amount = 0;
    float durability = 0;
    if (!Check(args.size() == 4 && Arg(args, 0, slot) && Arg(args, 1, id) && Arg(args, 2, amount) &&
                   Arg(args, 3, durability),
               info, "SetItemRPC", "expected (int slot, int id, int amount, float durability)"))
        return false;
    if (!Check(slot >= 0 && static_cast<std::size_t>(slot) < m_Slots.size(), info, "SetItemRPC",
               "slot " + std::to_string(slot) + " is not on this object"))
        return false;
    item = nullptr;
    // An id of -1 is a valid message that empties the slot: the result is true with a null item,
    // and amount and durability are not looked at further.
    if (id == -1) return true;
    ItemDataPtr data;
    const auto& database = GameController::ItemDatabase;
    if (!Check(database && database->FindItemById(id, data), info, "SetItemRPC",
               "no item has id " + std::to_string(id)))
        return false;
    if (!Check(amount >= 1 && amount <= data->StackSize(), info, "SetItemRPC",
               "amount " + std::to_string(amount) + " is outside 1.." + std::to_string(data->StackSize())))
        return false;
    ItemProperty::ValueList values = ItemProperty::CloneProperties(data->PropertyValues());
    const auto property = DurabilityOf(values);
    // -1 keeps the item's own durability. An item without the property ignores the number sent,
    // but the number must still be finite.
    if (durability != -1.0f && property) {
        const float max = property->Float().Default();
        if (!Check(std::isfinite(durability) && durability >= 0 && durability <= max, info, "SetItemRPC",
                   "durability outside 0.." + std::to_string(max)))
            return false;
        property->SetValue(ItemProperty::Type::Float, ItemProperty::Float(durability, max), false);
    } else if (!Check(durability == -1.0f || std::isfinite(durability), info, "SetItemRPC",
                      "durability is not finite")) {
        return false;
    }
    item = std::make_shared<SavableItem>(data, amount, &values);
    return true;
}

void ContainerSync::On_SetItemRPC(const Net::Values& args, const Net::RpcInfo& info) {
    if (!Ready()) return; // the owner's answer to our request brings the slots later
    int slot = -1;
    SavableItemPtr item;
    if (!Decode(args, info, slot, item)) return;
    ItemHolder& holder = *m_Slots[static_cast<std::size_t>(slot)];
    holder.SetItemRPC(item);
    // Taken from the holder after the write, so a later update with the same contents matches
    // m_Last and is not sent back.
    m_Last[static_cast<std::size_t>(slot)] = Encode(holder);
    if (Applied) Applied(slot);
}

void ContainerSync::On_AskItemsRPC(const Net::RpcInfo& info) {
    if (!IsOwner()) return;
    if (!Check(info.sender != Net::kNoActor && info.sender != LocalActor(), info, "AskItemsRPC", "not another player"))
        return;
    // A first request passes at once. After one at 10.0, a request at 11.5 is refused without
    // moving the stored time, so one at 12.0 is answered.
    const float now = Engine::Time::realtimeSinceStartup();
    auto [it, fresh] = m_LastAnswer.try_emplace(info.sender, now);
    if (!fresh && !Check(now - it->second >= kAnswerInterval, info, "AskItemsRPC", "asked again within 2 s")) return;
    it->second = now;
    if (!Ready()) {
        // Being a set, it holds a player once however often they ask, and SetSlots then sends them
        // a single answer.
        m_WaitingAskers.insert(info.sender);
        return;
    }
    Answer(info.sender);
}

// Sends filled slots in answer order, then the lock flag even when it is false, then the extra
// lines. The slots must exist by now, which both callers make sure of.
void ContainerSync::Answer(Net::ActorNumber asker) {
    for (int slot : m_AnswerOrder) {
        const SlotWire wire = Encode(*m_Slots[static_cast<std::size_t>(slot)]);
        if (wire.id != -1) SendToPlayer(asker, "SetItemRPC", {slot, wire.id, wire.amount, wire.durability});
    }
    SendToPlayer(asker, m_LockRpc, {m_Locked});
    if (AnswerExtra) AnswerExtra(asker);
}

// A later "used" message replaces the holder. If player 2 opens and player 3 then opens too, the
// release from 2 is refused and the one from 3 clears the flag. This works before the slots exist.
void ContainerSync::On_LockRPC(const Net::Values& args, const Net::RpcInfo& info) {
    bool used = false;
    if (!Check(args.size() == 1 && Arg(args, 0, used), info, m_LockRpc, "expected (bool)")) return;
    if (!m_LockEnabled) return;
    if (used) {
        m_Locked = true;
        // The owner's answer to our late join names no user: any release then counts.
        const bool answer =
            !IsOwner() && View() && info.sender == (View()->IsSceneView() ? MasterActor() : View()->Owner());
        m_LockHolder = answer ? Net::kNoActor : info.sender;
        if (LockChanged) LockChanged(true);
        return;
    }
    if (!Check(m_LockHolder == Net::kNoActor || m_LockHolder == info.sender, info, m_LockRpc,
               "the flag was set by player " + std::to_string(m_LockHolder)))
        return;
    m_Locked = false;
    m_LockHolder = Net::kNoActor;
    if (LockChanged) LockChanged(false);
}

void ContainerSync::OnPlayerLeftRoom(const Net::Player& player) {
    // A player who has left can no longer send the release, so the flag is cleared on their
    // behalf.
    if (m_Locked && m_LockHolder == player.actor) {
        m_Locked = false;
        m_LockHolder = Net::kNoActor;
        if (LockChanged) LockChanged(false);
    }
    // Dropping these entries keeps a departed player from being answered later and lets the same
    // actor number start without an old time limit.
    m_LastAnswer.erase(player.actor);
    m_WaitingAskers.erase(player.actor);
    if (PlayerLeft) PlayerLeft(player.actor);
}

// Restores are queued because the world save may deliver them before the slots exist. Several are
// applied in order, so a later one overwrites the slots it fills.
void ContainerSync::SetLootItems(std::vector<int> ids, std::vector<int> amounts, std::vector<int> durabilities) {
    m_Restores.push_back({std::move(ids), std::move(amounts), std::move(durabilities)});
    if (Ready()) ApplyRestore();
}

// Stops at the shortest of slots, ids and amounts: 3 ids with 2 amounts fill at most 2 slots. A
// missing durability becomes -1, which keeps the item's own.
void ContainerSync::ApplyRestore() {
    for (const Restore& restore : m_Restores)
        for (std::size_t i = 0; i < m_Slots.size() && i < restore.Ids.size() && i < restore.Amounts.size(); ++i) {
            const float durability = i < restore.Durabilities.size() ? static_cast<float>(restore.Durabilities[i]) : -1;
            SavableItemPtr item = Make({restore.Ids[i], restore.Amounts[i], durability});
            if (!item) continue;
            m_Slots[i]->SetItemRPC(std::move(item));
            // The silent write skips the listener, so m_Last has to be brought up to date by hand.
            m_Last[i] = Encode(*m_Slots[i]);
        }
    m_Restores.clear();
}

} // namespace Emberwild
