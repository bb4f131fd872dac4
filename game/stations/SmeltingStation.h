#pragma once
// A campfire or furnace: fuel burns while an input item turns into its
// "Burn Result", one unit per "Burn Time". Only the master runs the burning
// (0.1 s steps); the others mirror IsBurning and Progress. Slots are shared
// through ContainerSync: outputs 0..size-1, fuel at size, input at size+1.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/view/ParticleSystem.h"
#include "game/core/Value.h"
#include "game/stations/ContainerSync.h"
#include "game/stations/SmeltingStationType.h"
#include "game/vitals/DamageArea.h"
#include "game/world/Firelight.h"
#include "game/world/InteractableObject.h"

namespace Emberwild {

class SmeltingStation : public InteractableObject, public IInventoryTrigger, public SavedContents {
public:
    static constexpr float UPDATE_INTERVAL = 0.1f; // seconds per burning step

    SmeltingStation() = default;
    SmeltingStation(const SmeltingStation& o);

    Value<bool> IsBurning{false};
    Value<float> Progress{0.0f};
    ItemHolderPtr FuelSlot, InputSlot;
    std::vector<ItemHolderPtr> LootSlots;

    // Settings.
    SmeltingStationType m_Type = SmeltingStationType::Furnace;
    int m_LootContainerSize = 6;
    Engine::Ref<Engine::ParticleSystem> m_Fire;
    Engine::Ref<Engine::AudioSource> m_FireSource;
    Engine::Ref<Firelight> m_FireLight;
    float m_FireVolume = 0.6f;
    Engine::Ref<DamageArea> m_DamageArea; // hurts whoever stands in the fire while it burns

    ContainerSync& Sync() { return m_Sync; }
    const ContainerSync& Sync() const { return m_Sync; }
    bool Used() const { return m_Sync.Locked(); }
    // The station's name as its messages give it ("Furnace", "Campfire").
    const char* KindName() const;

    void CheckFuel();
    void StopBurning();
    void SetID(int id) { m_Sync.SetID(id); }
    void SetItems(int fuelId, int fuelAmount, int inputId, int inputAmount);
    void SetLootItems(std::vector<int> ids, std::vector<int> amounts, std::vector<int> durabilities);

    bool ContentsReady() const override { return m_Sync.Ready(); }
    void SetPieceNumber(int number) override { SetID(number); }
    SavedSlots SaveContents() const override;
    void LoadContents(const SavedSlots& slots) override;

    void OnInteract(PlayerEventHandler& player) override;
    void OnNetworkInstantiate(const Net::InstantiationInfo& info) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool CanBurn() const;
    void StartBurning();
    // Stops, and tells the others once.
    void EndBurning();
    Engine::Routine Burning();
    bool BurnStep();
    void AddResult();
    void On_MasterSlotUpdated(ItemHolder& holder);
    void On_Applied(int slot);
    void On_BurnRPC(const Net::Values& args, const Net::RpcInfo& info);
    void On_ProgressRPC(const Net::Values& args, const Net::RpcInfo& info);
    void On_BurningChanged();
    void ApplyPendingRestore();

    ContainerSync m_Sync{*this, "UsedRPC"};
    Engine::RoutineHandle m_BurningHandler;
    std::shared_ptr<ItemProperty::Value> m_BurnTimeProperty, m_FuelTimeProperty;
    std::string m_ItemResult;
    std::uint64_t m_BurnGeneration = 0; // a stop during a step ends the step
    bool m_InStep = false;
    float m_TargetVolume = 0;
    struct PendingItems {
        int FuelId, FuelAmount, InputId, InputAmount;
    };
    std::vector<PendingItems> m_PendingItems;
};

} // namespace Emberwild
