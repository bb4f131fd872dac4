#pragma once
// A storage or loot box: a row of shared slots, optionally filled with
// generated items by its owner, optionally with a lid that swings open while
// someone uses it. Without a lid the box neither locks nor animates.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/stations/ContainerSync.h"
#include "game/stations/ItemToGenerate.h"
#include "game/world/InteractableObject.h"

namespace Emberwild {

class LootObject : public InteractableObject, public IInventoryTrigger, public SavedContents {
public:
    LootObject() = default;
    LootObject(const LootObject& o);

    std::vector<ItemHolderPtr> ItemHolders;

    // Settings.
    int m_Capacity = 8;
    std::vector<ItemToGenerate> m_InitialItems;
    Engine::Ref<Engine::Transform> m_Cover;
    float m_OpenSpeed = 6;
    float m_ClosedRotation = 0; // degrees about the lid's local x axis
    float m_OpenRotation = 60;
    float m_CurrentRotation = 0;
    bool m_SaveItems = false;

    bool Open() const { return m_Sync.Locked(); }
    ContainerSync& Sync() { return m_Sync; }
    const ContainerSync& Sync() const { return m_Sync; }
    void SetID(int id) { m_Sync.SetID(id); }
    int id() const { return m_Sync.id; }
    void SetLootItems(std::vector<int> ids, std::vector<int> amounts, std::vector<int> durabilities);
    // The world save stores the box only when m_SaveItems is set.
    bool SaveItems() const { return m_SaveItems; }

    bool KeepsContents() const override { return m_SaveItems; }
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
    void CreateSlots();
    void GenerateInitialItems();
    void On_InventoryStateChanged();
    void SetLid(bool open);
    void MoveLid(bool open);
    Engine::Routine LidMovement(float target);
    void StopListening();

    ContainerSync m_Sync{*this, "OpenRPC"};
    Engine::RoutineHandle m_LidRoutine;
    bool m_ListensToState = false;
};

} // namespace Emberwild
