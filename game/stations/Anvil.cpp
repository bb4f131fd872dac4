/*
 * Runs repairs across devices. A change in the input slot goes through EvaluateInput, which sets
 * the ready flag and the bill; starting Repairing then either runs the Repair routine, on the
 * master, or sends the master a request. When the routine ends, RepairFinished moves the item and
 * either pays the bill here or tells the requester to pay its own. Stopping the activity runs
 * On_RepairingStopped, which clears the state of the run. Received repair messages are checked for
 * sender and state before they act.
 */
#include "game/stations/Anvil.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"
#include "game/core/MessageDisplayer.h"
#include "game/items/InventoryController.h"

namespace Emberwild {
namespace {

const char* const kTakeOutFirst = "<size=10><i>Take the repaired item out first...</i></size>";

void Notify(const std::string& text) {
    if (MessageDisplayer* display = MessageDisplayer::Instance()) display->PushMessage(text, {0, 0, 0, 0}, 16);
}

} // namespace

// Past the base, only the setting is copied; the holders, sync and listeners belong to one anvil
// and are set up in Start.
Anvil::Anvil(const Anvil& o) : InteractableObject(o), m_RequirementRatio(o.m_RequirementRatio) {}

int Anvil::RoundHalfToEven(float value) {
    const float floor = std::floor(value);
    const float fraction = value - floor;
    if (fraction > 0.5f) return static_cast<int>(floor) + 1;
    if (fraction < 0.5f) return static_cast<int>(floor);
    const int low = static_cast<int>(floor);
    // Compared with 0 because an odd negative leaves -1: for -2.5 the floor is -3, so the result
    // is -2.
    return low % 2 == 0 ? low : low + 1;
}

void Anvil::Start() {
    InputHolder = std::make_shared<ItemHolder>();
    ResultHolder = std::make_shared<ItemHolder>();
    m_Sync.Bind();
    m_Sync.RegisterRpc("RepairRPC", [this](const Net::Values&, const Net::RpcInfo& i) { On_RepairRPC(i); });
    m_Sync.RegisterRpc("RepairFinishedRPC",
                       [this](const Net::Values&, const Net::RpcInfo& i) { On_RepairFinishedRPC(i); });
    m_Sync.RegisterRpc("ProgressRPC", [this](const Net::Values& a, const Net::RpcInfo& i) { On_ProgressRPC(a, i); });
    // Received changes re-evaluate slot 0 on every device, so a requester's
    // marker activity never outlives the input it was started for.
    m_Sync.Applied = [this](int) { EvaluateInput(); };
    m_Sync.PlayerLeft = [this](Net::ActorNumber actor) { On_PlayerLeft(actor); };
    m_Sync.SetSlots({InputHolder, ResultHolder}, {0, 1});
    InputHolder->Updated.AddListener({this, &Anvil::On_InputHolderUpdated});
    ListenToInventory(true);
    Repairing.AddStartTryer(BindTo<bool()>(this, &Anvil::TryStart_Repairing));
    Repairing.AddStopListener(BindTo<void()>(this, &Anvil::On_RepairingStopped));
    RepairFinished.AddListener(BindTo<void()>(this, &Anvil::On_RepairFinished));
}

void Anvil::ListenToInventory(bool listen) {
    InventoryController* inventory = InventoryController::Instance();
    // The flag keeps listeners from being added twice; without an inventory it stays unchanged.
    if (!inventory || m_ListensToInventory == listen) return;
    m_ListensToInventory = listen;
    for (const ItemHolderPtr& holder : inventory->InventoryHolders()) {
        if (listen)
            holder->Updated.AddListener({this, &Anvil::On_InventorySlotRefreshed});
        else
            holder->Updated.RemoveListener({this, &Anvil::On_InventorySlotRefreshed});
    }
}

void Anvil::OnNetworkInstantiate(const Net::InstantiationInfo&) { m_Sync.AskItems(); }

int Anvil::InventoryCount(const std::string& name) const {
    const InventoryController* inventory = InventoryController::Instance();
    return inventory ? inventory->GetItemCount(name) : 0;
}

std::vector<Anvil::RequiredItem> Anvil::CalculateRequiredItems(const Emberwild::Recipe& recipe,
                                                               float durabilityRatio) const {
    std::vector<RequiredItem> bill;
    for (const Emberwild::RequiredItem& ingredient : recipe.RequiredItems()) {
        // At half durability an ingredient of 10 costs 0.6 x 0.5 x 10 = 3, plus 1. The extra one
        // means that even light wear costs something of each ingredient.
        const float share = m_RequirementRatio * ((1 - durabilityRatio) * static_cast<float>(ingredient.Amount()));
        bill.push_back({ingredient.Name(), RoundHalfToEven(share) + 1, InventoryCount(ingredient.Name())});
    }
    return bill;
}

void Anvil::On_InputHolderUpdated(ItemHolder&) { EvaluateInput(); }

void Anvil::EvaluateInput() {
    const SavableItemPtr& item = InputHolder ? InputHolder->CurrentItem() : nullptr;
    std::shared_ptr<ItemProperty::Value> durability;
    // The order matters: the type is checked before Float() is read, and a default above 0 before
    // dividing by it.
    const bool worn = item && item->ItemData()->IsCraftable() && item->ItemData()->Recipe() &&
                      item->FindPropertyValue("Durability", durability) &&
                      durability->Type() == ItemProperty::Type::Float && durability->Float().Default() > 0 &&
                      durability->Float().Current() / durability->Float().Default() < 1;
    if (worn) {
        InputItem = {item->ItemData()->Recipe(), durability};
        RequiredItems = CalculateRequiredItems(*InputItem.Recipe, durability->Float().Ratio());
        // Forced even if the flag was already true, because the bill behind it may have changed.
        InputItemReadyForRepair.SetAndForceUpdate(true);
        return;
    }
    InputItem = {};
    RequiredItems.clear();
    InputItemReadyForRepair.SetAndForceUpdate(false);
    if (Repairing.Active()) Repairing.ForceStop();
}

void Anvil::On_InventorySlotRefreshed(ItemHolder&) {
    if (!InputItemReadyForRepair.Get() || !InputItem.Recipe) return;
    RequiredItems = CalculateRequiredItems(*InputItem.Recipe, InputItem.DurabilityProperty->Float().Ratio());
    InputItemReadyForRepair.SetAndForceUpdate(true);
    // A relayed repair is the requester's to pay; only our own is checked here.
    if (Repairing.Active() && m_Repairer == Net::kNoActor && !m_AwaitingRepair) HasRequiredItems();
}

// Not a plain query: a shortage also stops a running repair, which is all
// On_InventorySlotRefreshed calls it for.
bool Anvil::HasRequiredItems() {
    for (const RequiredItem& entry : RequiredItems)
        if (!entry.HasEnough()) {
            if (Repairing.Active()) Repairing.ForceStop();
            return false;
        }
    return true;
}

bool Anvil::TryStart_Repairing() {
    if (!InputItemReadyForRepair.Get() || !InputItem.Recipe) return false;
    // Finishing moves the item into the result slot, which would overwrite what lies there.
    if (ResultHolder->HasItem()) {
        if (m_Repairer == Net::kNoActor) Notify(kTakeOutFirst);
        return false;
    }
    // A set m_Repairer marks another player's request; the counts here come from the master's own
    // inventory and say nothing about that player's.
    const bool relayed = m_Sync.IsMaster() && m_Repairer != Net::kNoActor;
    if (!relayed && !HasRequiredItems()) return false;
    // The input empties before the bill is paid, which clears RequiredItems.
    if (!relayed) m_Bill = RequiredItems;
    if (!m_Sync.IsMaster()) {
        m_Sync.SendToPlayer(m_Sync.MasterActor(), "RepairRPC");
        m_AwaitingRepair = true;
        return true;
    }
    m_RepairRoutine = StartRoutine(Repair());
    return true;
}

Engine::Routine Anvil::Repair() {
    const float ratio = InputItem.DurabilityProperty->Float().Ratio();
    // Time grows with wear: a recipe of 20 s at a quarter durability takes 15 s.
    const float required = (1 - ratio) * static_cast<float>(InputItem.Recipe->Duration());
    float elapsed = 0;
    while (required > elapsed) {
        co_await Engine::WaitForSeconds{UPDATE_INTERVAL};
        elapsed += UPDATE_INTERVAL;
        // The last step can pass 1: a 0.25 s repair ends at 0.3, which is 1.2.
        RepairProgress.Set(elapsed / required);
        m_Sync.SendToOthers("ProgressRPC", {RepairProgress.Get()});
    }
    // Cleared before anything below can stop the activity, or On_RepairingStopped would stop the
    // routine that is still running this code.
    m_RepairRoutine = {};
    RepairProgress.Set(0);
    // Sent before the item moves, so that with messages in order a requester's marker is off
    // before its slot empties; otherwise EvaluateInput there would stop it and drop
    // m_AwaitingRepair.
    m_Sync.SendToOthers("ProgressRPC", {0.0f});
    RepairFinished.Send();
    if (Repairing.Active()) Repairing.ForceStop();
}

void Anvil::On_RepairingStopped() {
    m_AwaitingRepair = false;
    if (!m_Sync.IsMaster()) return;
    if (m_RepairRoutine) StopRoutine(m_RepairRoutine);
    m_RepairRoutine = {};
    m_Repairer = Net::kNoActor;
    // Still above zero when a repair is broken off midway; Repair resets it itself at the end.
    if (RepairProgress.Get() != 0) {
        RepairProgress.Set(0);
        m_Sync.SendToOthers("ProgressRPC", {0.0f});
    }
}

void Anvil::On_RepairFinished() {
    if (!m_Sync.IsMaster() || !InputHolder->HasItem()) return;
    // Both copies are needed: emptying the input runs EvaluateInput, which stops the activity and
    // so resets m_Repairer.
    const SavableItemPtr item = InputHolder->CurrentItem();
    const Net::ActorNumber repairer = m_Repairer;
    m_Repairer = Net::kNoActor;
    // The durability goes on the moved item; the emptied input has none to set.
    InputHolder->SetItem(nullptr);
    std::shared_ptr<ItemProperty::Value> durability;
    if (item->FindPropertyValue("Durability", durability))
        durability->SetValue(ItemProperty::Type::Float,
                             ItemProperty::Float(durability->Float().Default(), durability->Float().Default()), false);
    // Placed only after its durability is set, so the result slot receives it repaired.
    ResultHolder->SetItem(item);
    if (repairer != Net::kNoActor && repairer != m_Sync.LocalActor())
        m_Sync.SendToPlayer(repairer, "RepairFinishedRPC");
    else
        PayBill();
}

void Anvil::PayBill() {
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory) return;
    // The bill was fixed at the start, and taking it out means a second call charges nothing.
    const std::vector<RequiredItem> bill = std::move(m_Bill);
    m_Bill.clear();
    for (const RequiredItem& entry : bill) inventory->RemoveItems(entry.Name, entry.Needs);
}

void Anvil::On_RepairRPC(const Net::RpcInfo& info) {
    if (!m_Sync.Check(m_Sync.IsMaster(), info, "RepairRPC", "this device is not the master client") ||
        !m_Sync.Check(!Repairing.Active(), info, "RepairRPC", "a repair is running") ||
        !m_Sync.Check(info.sender != m_Sync.LocalActor(), info, "RepairRPC", "not another player"))
        return;
    // Set before TryStart, because TryStart_Repairing reads it to tell a relayed request from a
    // local one.
    m_Repairer = info.sender;
    if (!Repairing.TryStart()) m_Repairer = Net::kNoActor;
}

void Anvil::On_RepairFinishedRPC(const Net::RpcInfo& info) {
    // A finish without a waiting request is refused, so the bill is paid once for each repair.
    if (!m_Sync.FromMaster(info, "RepairFinishedRPC") ||
        !m_Sync.Check(m_AwaitingRepair, info, "RepairFinishedRPC", "no repair of ours was running"))
        return;
    PayBill();
    m_AwaitingRepair = false;
    if (Repairing.Active()) Repairing.ForceStop();
}

void Anvil::On_ProgressRPC(const Net::Values& args, const Net::RpcInfo& info) {
    const float* progress = args.size() == 1 ? args[0].Get<float>() : nullptr;
    if (!m_Sync.Check(progress && std::isfinite(*progress) && *progress >= 0 && *progress <= 1.5f, info, "ProgressRPC",
                      "expected a finite progress (float)") ||
        !m_Sync.FromMaster(info, "ProgressRPC"))
        return;
    RepairProgress.Set(*progress);
    // The master's 0 ends the repair: our marker must not stay on and refuse every later start.
    if (*progress == 0 && Repairing.Active() && !m_Sync.IsMaster()) {
        // ForceStop runs On_RepairingStopped, which clears the flag; left cleared, the finish
        // message would be refused and the bill never paid.
        const bool awaiting = m_AwaitingRepair;
        Repairing.ForceStop();
        m_AwaitingRepair = awaiting; // the bill comes with "RepairFinishedRPC", right after
    }
}

void Anvil::On_PlayerLeft(Net::ActorNumber actor) {
    // With the requester gone, nobody would be left to pay.
    if (m_Sync.IsMaster() && actor == m_Repairer && Repairing.Active()) Repairing.ForceStop();
}

void Anvil::OnInteract(PlayerEventHandler&) {
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory) return;
    if (Used()) return Notify("Anvil is used by another player!");
    Anvil* self = this;
    // Locked only after the inventory accepts, so a refused opening leaves the anvil free for
    // others.
    if (inventory->OpenAnvil.Try(self)) m_Sync.LockUntilInventoryCloses();
}

void Anvil::SetItems(int inputId, int inputAmount, int resultId, int resultAmount) {
    ContainerSync::Fill({InputHolder, ResultHolder}, {{inputId, inputAmount}, {resultId, resultAmount}});
}

SavedSlots Anvil::SaveContents() const {
    // The result travels in the loot list as its only entry; LoadContents reads it back from
    // there.
    return {{}, ContainerSync::Saved(InputHolder), {ContainerSync::Saved(ResultHolder)}};
}

// The input keeps its wear: a restart must not repair a tool for free.
void Anvil::LoadContents(const SavedSlots& slots) {
    ContainerSync::Fill({InputHolder, ResultHolder}, {slots.input, slots.loot.empty() ? SavedSlot{} : slots.loot[0]});
}

void Anvil::OnDestroy() {
    // The inventory's holders can outlive the anvil and would otherwise call into a destroyed
    // object.
    ListenToInventory(false);
    if (InputHolder) InputHolder->Updated.RemoveListener({this, &Anvil::On_InputHolderUpdated});
    m_Sync.Unbind();
}

} // namespace Emberwild
