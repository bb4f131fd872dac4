#pragma once
// Repairs a worn craftable item for a share of its recipe, scaled by the
// wear. The bill is the requester's own inventory; the timed repair runs on
// the master, which moves the item to the result slot at full durability and
// tells the requester to pay. Slots 0 (input) and 1 (result) are shared.
#include <memory>
#include <string>
#include <vector>

#include "game/core/Activity.h"
#include "game/core/Message.h"
#include "game/core/Value.h"
#include "game/items/Recipe.h"
#include "game/stations/ContainerSync.h"
#include "game/world/InteractableObject.h"

namespace Emberwild {

class Anvil : public InteractableObject, public IInventoryTrigger, public SavedContents {
public:
    static constexpr float UPDATE_INTERVAL = 0.1f; // seconds per repair step

    struct ItemToRepair {
        const Emberwild::Recipe* Recipe = nullptr;
        std::shared_ptr<ItemProperty::Value> DurabilityProperty;
    };
    struct RequiredItem {
        std::string Name;
        int Needs = 0;
        int Has = 0;
        bool HasEnough() const { return Has >= Needs; }
    };

    Anvil() = default;
    Anvil(const Anvil& o);

    Activity Repairing;
    Value<float> RepairProgress{0.0f};
    Value<bool> InputItemReadyForRepair{false};
    Message<> RepairFinished;
    ItemHolderPtr InputHolder, ResultHolder;
    ItemToRepair InputItem;
    std::vector<RequiredItem> RequiredItems;

    // Settings.
    float m_RequirementRatio = 0.6f;

    // Nearest integer, halves to the even neighbour (2.5 -> 2, 1.5 -> 2).
    static int RoundHalfToEven(float value);
    std::vector<RequiredItem> CalculateRequiredItems(const Emberwild::Recipe& recipe, float durabilityRatio) const;
    bool HasRequiredItems();
    bool Used() const { return m_Sync.Locked(); }
    ContainerSync& Sync() { return m_Sync; }
    const ContainerSync& Sync() const { return m_Sync; }
    void SetID(int id) { m_Sync.SetID(id); }
    void SetItems(int inputId, int inputAmount, int resultId, int resultAmount);

    bool ContentsReady() const override { return m_Sync.Ready(); }
    void SetPieceNumber(int number) override { SetID(number); }
    SavedSlots SaveContents() const override;
    void LoadContents(const SavedSlots& slots) override;

    void OnInteract(PlayerEventHandler& player) override;
    void OnNetworkInstantiate(const Net::InstantiationInfo& info) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool TryStart_Repairing();
    void On_RepairingStopped();
    void On_InputHolderUpdated(ItemHolder& holder);
    void EvaluateInput();
    void On_InventorySlotRefreshed(ItemHolder& holder);
    void On_RepairFinished();
    void PayBill();
    Engine::Routine Repair();
    void On_RepairRPC(const Net::RpcInfo& info);
    void On_RepairFinishedRPC(const Net::RpcInfo& info);
    void On_ProgressRPC(const Net::Values& args, const Net::RpcInfo& info);
    void On_PlayerLeft(Net::ActorNumber actor);
    int InventoryCount(const std::string& name) const;
    void ListenToInventory(bool listen);

    ContainerSync m_Sync{*this, "UsedRPC"};
    Net::ActorNumber m_Repairer = Net::kNoActor; // on the master: who asked for the running repair
    std::vector<RequiredItem> m_Bill;            // what the running repair costs us
    bool m_AwaitingRepair = false;               // on a requester: our repair runs on the master
    Engine::RoutineHandle m_RepairRoutine;
    bool m_ListensToInventory = false;
};

} // namespace Emberwild
