#pragma once
// The item slots of a shared station or box, kept equal on every device of
// a room. Each device sends its own slot changes to the others, applies
// theirs silently (so nothing echoes back), answers late joiners when it
// owns the object, and keeps the advisory "in use" flag. Everything a
// client sends is checked before use; a refusal changes nothing and logs
// one warning per sender, object and second.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/items/ItemHolder.h"
#include "game/persistence/SavedContents.h"
#include "net/client/ClientListener.h"
#include "net/client/NetworkView.h"

namespace Emberwild {

// A slot as it travels is a slot as the world record keeps it.
using SlotWire = SavedSlot;

class ContainerSync : public Net::ClientListener {
public:
    // `lockRpc` is "UsedRPC" or "OpenRPC"; warnings name the owner's object.
    ContainerSync(Engine::Component& owner, std::string lockRpc);
    ~ContainerSync() override;
    ContainerSync(const ContainerSync&) = delete;
    ContainerSync& operator=(const ContainerSync&) = delete;

    // Runs after a received slot change was applied (slot number).
    std::function<void(int)> Applied;
    // Adds the kind's own lines to the answer for a late joiner (after the lock).
    std::function<void(Net::ActorNumber)> AnswerExtra;
    // A received lock message (or a leaving holder) changed the flag.
    std::function<void(bool)> LockChanged;
    // A player left the room.
    std::function<void(Net::ActorNumber)> PlayerLeft;
    // Whether a received lock message may change the flag (boxes without a lid ignore it).
    bool m_LockEnabled = true;

    static SlotWire Encode(const ItemHolder& holder);
    static SavedSlot Saved(const ItemHolderPtr& holder);
    // The item a saved slot names, or null: the amount is brought into 1..stack size and the
    // durability into 0..its maximum; -1 keeps the item's own.
    static SavableItemPtr Make(const SavedSlot& slot);
    // Fills each given slot that names an item (sent to the others like any change).
    static void Fill(const std::vector<ItemHolderPtr>& holders, const std::vector<SavedSlot>& slots);

    // The slots by wire number, and the order a late joiner receives them in.
    // Each holder's changes are sent; requests that waited for the slots run now.
    void SetSlots(std::vector<ItemHolderPtr> slots, std::vector<int> answerOrder);
    bool Ready() const { return !m_Slots.empty(); }
    const std::vector<ItemHolderPtr>& Slots() const { return m_Slots; }

    // Registers the common calls on the object's view (once; harmless offline).
    void Bind();
    void Unbind();
    void RegisterRpc(const std::string& name, Net::NetworkView::RpcHandler handler);

    // Room roles; without a room the device is both.
    bool IsMaster() const;
    bool IsOwner() const;
    Net::ActorNumber MasterActor() const;
    Net::ActorNumber LocalActor() const;
    Net::NetworkView* View() const;

    void SendToOthers(const std::string& method, Net::Values args = {});
    // Calls this object sent to the others so far, and how many of them were slot changes.
    std::uint64_t SentCalls() const { return m_Sent; }
    std::uint64_t SentSlotChanges() const { return m_SentSlots; }
    void SendToPlayer(Net::ActorNumber player, const std::string& method, Net::Values args = {}) const;
    // The listener of every slot: sends only what differs from the last sent or applied.
    void On_ItemHolderUpdated(ItemHolder& holder);
    // A device that does not own the object asks the owner for the slots.
    void AskItems();

    bool Locked() const { return m_Locked; }
    // The local player opened (true) or closed the object's screen.
    void SetLocalLock(bool used);
    // The local player opened the object's screen: the flag is set and sent
    // now, and cleared and sent when the inventory closes.
    void LockUntilInventoryCloses();

    // Refuses with one warning per sender, object and second; returns `ok`.
    bool Check(bool ok, const Net::RpcInfo& info, const std::string& method, const std::string& why);
    bool FromMaster(const Net::RpcInfo& info, const std::string& method);

    // Restore from the world save: fills silently once the slots exist.
    void SetLootItems(std::vector<int> ids, std::vector<int> amounts, std::vector<int> durabilities);
    int id = -1;
    void SetID(int value) { id = value; }

    void OnPlayerLeftRoom(const Net::Player& player) override;

private:
    void On_SetItemRPC(const Net::Values& args, const Net::RpcInfo& info);
    void On_AskItemsRPC(const Net::RpcInfo& info);
    void On_LockRPC(const Net::Values& args, const Net::RpcInfo& info);
    bool Decode(const Net::Values& args, const Net::RpcInfo& info, int& slot, SavableItemPtr& item);
    void Answer(Net::ActorNumber asker);
    void ApplyRestore();
    void On_InventoryStateChanged();
    void StopListeningToInventory();

    Engine::Component& m_Owner;
    std::string m_LockRpc;
    std::vector<ItemHolderPtr> m_Slots;
    std::vector<int> m_AnswerOrder;
    std::vector<SlotWire> m_Last;
    bool m_Bound = false;
    bool m_ListensToInventory = false;
    Net::ViewId m_BoundView = 0;
    bool m_Locked = false;
    Net::ActorNumber m_LockHolder = Net::kNoActor;
    std::set<Net::ActorNumber> m_WaitingAskers;
    std::map<Net::ActorNumber, float> m_LastAnswer;
    std::map<std::pair<Net::ActorNumber, std::string>, float> m_LastWarning;
    struct Restore {
        std::vector<int> Ids, Amounts, Durabilities;
    };
    std::vector<Restore> m_Restores;
    std::uint64_t m_Sent = 0, m_SentSlots = 0;
};

} // namespace Emberwild
