/*
 * Burns fuel to turn an input item into results, with the master deciding and the other players
 * mirroring it. A change to the fuel or input slot leads to CheckFuel, which compares what the
 * slots allow with IsBurning and starts or ends the Burning routine. That routine calls BurnStep
 * at a fixed interval, and the steps write the remaining times back into the captured item
 * properties. BurnRPC and ProgressRPC carry the state to the others, and On_BurningChanged turns
 * it into flames, sound, light and damage. Start creates the slots, so items handed over before it
 * wait in m_PendingItems.
 */
#include "game/stations/SmeltingStation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/AudioUtils.h"
#include "game/core/GameController.h"
#include "game/core/MessageDisplayer.h"
#include "game/items/InventoryController.h"

namespace Emberwild {
namespace {

constexpr float kFadeSeconds = 3.0f;

// A missing holder or an empty slot counts as lacking the property, so callers need no checks of
// their own.
bool HasProperty(const ItemHolderPtr& slot, const char* name) {
    return slot && slot->HasItem() && slot->CurrentItem()->HasProperty(name);
}

} // namespace

// Copies the settings only. Slots, sync, routine handle and pending items start fresh, so a copy
// builds its own holders in Start instead of sharing those of its source.
SmeltingStation::SmeltingStation(const SmeltingStation& o)
    : InteractableObject(o),
      m_Type(o.m_Type),
      m_LootContainerSize(o.m_LootContainerSize),
      m_Fire(o.m_Fire),
      m_FireSource(o.m_FireSource),
      m_FireLight(o.m_FireLight),
      m_FireVolume(o.m_FireVolume),
      m_DamageArea(o.m_DamageArea) {}

const char* SmeltingStation::KindName() const {
    return m_Type == SmeltingStationType::Campfire ? "Campfire" : "Furnace";
}

void SmeltingStation::Start() {
    m_Sync.Bind();
    m_Sync.RegisterRpc("BurnRPC", [this](const Net::Values& a, const Net::RpcInfo& i) { On_BurnRPC(a, i); });
    m_Sync.RegisterRpc("ProgressRPC", [this](const Net::Values& a, const Net::RpcInfo& i) { On_ProgressRPC(a, i); });
    m_Sync.Applied = [this](int slot) { On_Applied(slot); };
    // BurnRPC otherwise goes out only when burning starts or ends, so a player who asks for the
    // items is told the current state here.
    m_Sync.AnswerExtra = [this](Net::ActorNumber asker) { m_Sync.SendToPlayer(asker, "BurnRPC", {IsBurning.Get()}); };

    FuelSlot = std::make_shared<ItemHolder>();
    InputSlot = std::make_shared<ItemHolder>();
    std::vector<ItemHolderPtr> slots;
    for (int i = 0; i < m_LootContainerSize; ++i) {
        LootSlots.push_back(std::make_shared<ItemHolder>());
        slots.push_back(LootSlots.back());
    }
    // On_Applied depends on fuel and input coming after the outputs: with the default size of 6,
    // the outputs are 0 to 5, fuel is 6 and input is 7.
    slots.push_back(FuelSlot);
    slots.push_back(InputSlot);
    std::vector<int> order(slots.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    m_Sync.SetSlots(slots, order);
    // The sync sends every change; the master also re-checks the fuel after its own.
    FuelSlot->Updated.AddListener({this, &SmeltingStation::On_MasterSlotUpdated});
    InputSlot->Updated.AddListener({this, &SmeltingStation::On_MasterSlotUpdated});

    IsBurning.AddChangeListener({this, &SmeltingStation::On_BurningChanged});
    // IsBurning already holds false, so the forced update is what runs On_BurningChanged and puts
    // the effects into their unlit state. The listener has to be in place before it.
    IsBurning.SetAndForceUpdate(false);
    // Comes last because filling the slots can light the fire through the listeners above, and the
    // forced false would then overwrite the flag.
    ApplyPendingRestore();
}

void SmeltingStation::OnNetworkInstantiate(const Net::InstantiationInfo&) { m_Sync.AskItems(); }

void SmeltingStation::On_MasterSlotUpdated(ItemHolder&) {
    if (m_Sync.IsMaster()) CheckFuel();
}

void SmeltingStation::On_Applied(int slot) {
    // Output slots have no say in whether the station can burn, so a change to one of them is
    // skipped.
    if (m_Sync.IsMaster() && slot >= m_LootContainerSize) CheckFuel();
}

bool SmeltingStation::CanBurn() const {
    return HasProperty(FuelSlot, "Fuel Time") && HasProperty(InputSlot, "Burn Time") &&
           HasProperty(InputSlot, "Burn Result");
}

// Acts only when the slots and IsBurning disagree, so the repeated calls caused by a step's own
// writes neither restart a running fire nor end it twice.
void SmeltingStation::CheckFuel() {
    if (!m_Sync.IsMaster() || !FuelSlot) return;
    const bool canBurn = CanBurn();
    if (canBurn && !IsBurning.Get()) StartBurning();
    if (!canBurn && IsBurning.Get()) EndBurning();
}

// Relies on CanBurn having just passed, since both items and the three properties are read without
// further checks.
void SmeltingStation::StartBurning() {
    m_BurnTimeProperty = InputSlot->CurrentItem()->GetPropertyValue("Burn Time");
    m_FuelTimeProperty = FuelSlot->CurrentItem()->GetPropertyValue("Fuel Time");
    m_ItemResult = InputSlot->CurrentItem()->GetPropertyValue("Burn Result")->String();
    IsBurning.Set(true);
    // A step still in progress from an earlier run sees the new number and gives up.
    ++m_BurnGeneration;
    m_BurningHandler = StartRoutine(Burning());
    m_Sync.SendToOthers("BurnRPC", {true});
}

void SmeltingStation::EndBurning() {
    // Read before StopBurning clears the flag; otherwise the message to the others would not be
    // sent.
    const bool wasBurning = IsBurning.Get();
    StopBurning();
    if (wasBurning && m_Sync.IsMaster()) m_Sync.SendToOthers("BurnRPC", {false});
}

// Ends the run on this machine without sending anything, which is what On_BurnRPC needs on the
// receiving side.
void SmeltingStation::StopBurning() {
    m_BurnTimeProperty = nullptr;
    m_FuelTimeProperty = nullptr;
    m_ItemResult.clear();
    IsBurning.Set(false);
    ++m_BurnGeneration;
    const Engine::RoutineHandle running = m_BurningHandler;
    m_BurningHandler = {};
    // From inside a step the routine ends itself when the step returns.
    if (running && !m_InStep) StopRoutine(running);
}

// Waits before each step, so a fire put out within the first interval uses up no time. m_InStep
// surrounds BurnStep to tell StopBurning that the call comes from inside the routine, which must
// then end by returning.
Engine::Routine SmeltingStation::Burning() {
    while (true) {
        co_await Engine::WaitForSeconds{UPDATE_INTERVAL};
        m_InStep = true;
        const bool goOn = BurnStep();
        m_InStep = false;
        if (!goOn) break;
    }
}

// One step; false ends the routine. Every slot change below re-runs
// CheckFuel through the master wrapper, which may stop the burning: then
// the step must not touch the captured properties again.
bool SmeltingStation::BurnStep() {
    const std::uint64_t generation = m_BurnGeneration;
    // The generation also catches a stop followed by a new start within the same step, when both
    // property pointers are set again but belong to another run.
    const auto stopped = [&] { return generation != m_BurnGeneration || !m_BurnTimeProperty || !m_FuelTimeProperty; };
    if (!FuelSlot->HasItem() || !InputSlot->HasItem() || stopped()) {
        if (!stopped()) EndBurning();
        return false;
    }
    const ItemProperty::Float burn = m_BurnTimeProperty->Float();
    const float left = burn.Current() - UPDATE_INTERVAL;
    m_BurnTimeProperty->SetValue(ItemProperty::Type::Float, ItemProperty::Float(left, burn.Default()), true);
    if (stopped()) return false;
    // With a default of 10 s and 4.0 s remaining, left is 3.9 and progress is 1 - 3.9 / 10 = 0.61.
    // A default of zero or less counts as complete and avoids the division.
    Progress.Set(burn.Default() > 0 ? 1 - left / burn.Default() : 1);
    m_Sync.SendToOthers("ProgressRPC", {Progress.Get()});
    if (left <= 0) {
        // The result is added before the input is used up, because emptying the input slot can end
        // the burning and clear m_ItemResult.
        AddResult();
        if (stopped()) return false;
        if (InputSlot->CurrentItem()->CurrentInStack() == 1) {
            // Emptying the slot can already end the burning through its listener; the call below
            // covers the case where it has not. Returning here also means that this last step
            // takes nothing from the fuel.
            InputSlot->SetItem(nullptr);
            if (!stopped()) EndBurning();
            return false;
        }
        // The remaining time belongs to the whole stack, so it is refilled for the next unit. A
        // stack of 3 with a 10 s default goes back to 10 s and then drops to 2.
        m_BurnTimeProperty->SetValue(ItemProperty::Type::Float, ItemProperty::Float(burn.Default(), burn.Default()),
                                     true);
        if (stopped()) return false;
        InputSlot->CurrentItem()->SetCurrentInStack(InputSlot->CurrentItem()->CurrentInStack() - 1);
        if (stopped()) return false;
    }
    // Fuel runs on its own clock, independent of finished inputs: a 30 s fuel unit covers about
    // three inputs of 10 s each.
    const ItemProperty::Float fuel = m_FuelTimeProperty->Float();
    const float fuelLeft = fuel.Current() - UPDATE_INTERVAL;
    m_FuelTimeProperty->SetValue(ItemProperty::Type::Float, ItemProperty::Float(fuelLeft, fuel.Default()), true);
    if (stopped()) return false;
    if (fuelLeft > 0) return true;
    // With more than one unit the time is refilled and the stack drops by one. The last unit
    // empties the slot and ends the burning instead.
    if (FuelSlot->CurrentItem()->CurrentInStack() != 1) {
        m_FuelTimeProperty->SetValue(ItemProperty::Type::Float, ItemProperty::Float(fuel.Default(), fuel.Default()),
                                     true);
        if (stopped()) return false;
        FuelSlot->CurrentItem()->SetCurrentInStack(FuelSlot->CurrentItem()->CurrentInStack() - 1);
        return !stopped();
    }
    FuelSlot->SetItem(nullptr);
    if (!stopped()) EndBurning();
    return false;
}

// Gives one unit to the first output slot that accepts it. If the database is absent or does not
// know the name, this only logs, and BurnStep still uses up the input unit.
void SmeltingStation::AddResult() {
    ItemDataPtr result;
    const auto& database = GameController::ItemDatabase;
    if (!database || !database->FindItemByName(m_ItemResult, result)) {
        Engine::Log::Warning("The item has burned but no result was given, make sure the item has the 'Burn Result' "
                             "property, so we know what to add as a result of burning / smelting. (" +
                             name() + ")");
        return;
    }
    for (const ItemHolderPtr& slot : LootSlots) {
        int added = 0;
        if (slot->TryAddItem(result, 1, added)) return;
    }
    // Every output slot full: the unit is lost and burning goes on.
}

void SmeltingStation::On_BurnRPC(const Net::Values& args, const Net::RpcInfo& info) {
    const bool* burn = args.size() == 1 ? args[0].Get<bool>() : nullptr;
    if (!m_Sync.Check(burn != nullptr, info, "BurnRPC", "expected (bool)") || !m_Sync.FromMaster(info, "BurnRPC"))
        return;
    // A stop goes through StopBurning to drop captured properties and any routine held here as
    // well. A start sets only the flag, since the steps run on the master.
    if (!*burn && IsBurning.Get())
        StopBurning();
    else
        IsBurning.Set(*burn);
}

void SmeltingStation::On_ProgressRPC(const Net::Values& args, const Net::RpcInfo& info) {
    const float* progress = args.size() == 1 ? args[0].Get<float>() : nullptr;
    // The range leaves room for a last step that passes zero: with a 0.25 s default, the third
    // step leaves -0.05 s and sends 1 + 0.05 / 0.25 = 1.2. The pointer is tested first, so a wrong
    // argument is not dereferenced.
    if (!m_Sync.Check(progress && std::isfinite(*progress) && *progress >= -0.5f && *progress <= 1.5f, info,
                      "ProgressRPC", "expected a finite progress (float)") ||
        !m_Sync.FromMaster(info, "ProgressRPC"))
        return;
    Progress.Set(*progress);
}

void SmeltingStation::On_BurningChanged() {
    const bool burning = IsBurning.Get();
    if (m_Fire) {
        if (burning)
            m_Fire->Play(true);
        else
            m_Fire->Stop(true);
    }
    m_TargetVolume = burning ? m_FireVolume : 0.0f;
    if (m_FireSource) {
        // Going out only fades the source and does not stop it, so a relight during the fade
        // carries on with the sound already playing.
        if (burning && !m_FireSource->isPlaying()) m_FireSource->Play();
        if (GameController::Audio)
            GameController::Audio->LerpVolumeOverTime(m_FireSource.Get(), m_TargetVolume, m_FireVolume / kFadeSeconds);
    }
    if (m_DamageArea) m_DamageArea->Active = burning;
    // Keeps a fire stopped halfway through a unit from leaving its last progress on show.
    if (!burning) Progress.Set(0);
    if (m_FireLight) m_FireLight->Toggle(burning);
}

void SmeltingStation::Update() {
    // Without the scene's audio utility the fade runs here.
    if (!m_FireSource || GameController::Audio) return;
    // At the default volume the rate is 0.6 / 3 = 0.2 per second, or 0.004 for a frame of 0.02 s.
    // The min and max below keep the last step from passing the target.
    const float step = m_FireVolume / kFadeSeconds * Engine::Time::deltaTime();
    const float volume = m_FireSource->volume();
    if (std::fabs(volume - m_TargetVolume) > 1e-4f)
        m_FireSource->SetVolume(volume < m_TargetVolume ? std::min(m_TargetVolume, volume + step)
                                                        : std::max(m_TargetVolume, volume - step));
}

void SmeltingStation::OnInteract(PlayerEventHandler&) {
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory || (m_Type != SmeltingStationType::Furnace && m_Type != SmeltingStationType::Campfire)) return;
    if (Used()) {
        if (MessageDisplayer* display = MessageDisplayer::Instance())
            display->PushMessage(std::string(KindName()) + " is used by another player!", {0, 0, 0, 0}, 16);
        return;
    }
    SmeltingStation* self = this;
    auto& attempt = m_Type == SmeltingStationType::Campfire ? inventory->OpenCampfire : inventory->OpenFurnace;
    // The lock is taken only after the screen has opened, so a refused attempt does not mark the
    // station as used.
    if (attempt.Try(self)) m_Sync.LockUntilInventoryCloses();
}

// Before Start there are no slots to fill, so the request is queued; afterwards the queue is
// applied at once.
void SmeltingStation::SetItems(int fuelId, int fuelAmount, int inputId, int inputAmount) {
    m_PendingItems.push_back({fuelId, fuelAmount, inputId, inputAmount});
    if (FuelSlot) ApplyPendingRestore();
}

void SmeltingStation::ApplyPendingRestore() {
    for (const PendingItems& p : m_PendingItems)
        ContainerSync::Fill({FuelSlot, InputSlot}, {{p.FuelId, p.FuelAmount}, {p.InputId, p.InputAmount}});
    m_PendingItems.clear();
}

void SmeltingStation::SetLootItems(std::vector<int> ids, std::vector<int> amounts, std::vector<int> durabilities) {
    m_Sync.SetLootItems(std::move(ids), std::move(amounts), std::move(durabilities));
}

SavedSlots SmeltingStation::SaveContents() const {
    SavedSlots slots{ContainerSync::Saved(FuelSlot), ContainerSync::Saved(InputSlot), {}};
    for (const ItemHolderPtr& slot : LootSlots) slots.loot.push_back(ContainerSync::Saved(slot));
    return slots;
}

// Fuel and input go in as any change does, so the master lights a fire that was burning when the game ended.
void SmeltingStation::LoadContents(const SavedSlots& slots) {
    ContainerSync::Fill(LootSlots, slots.loot);
    ContainerSync::Fill({FuelSlot, InputSlot}, {slots.fuel, slots.input});
}

void SmeltingStation::OnDestroy() {
    // The holders are shared and may outlive the station, so its listeners must come off. The null
    // checks cover a station destroyed before Start ran.
    if (FuelSlot) FuelSlot->Updated.RemoveListener({this, &SmeltingStation::On_MasterSlotUpdated});
    if (InputSlot) InputSlot->Updated.RemoveListener({this, &SmeltingStation::On_MasterSlotUpdated});
    m_Sync.Unbind();
}

} // namespace Emberwild
