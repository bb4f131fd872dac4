#pragma once
// An item lying in the world. Interact puts it into the inventory; the
// pickup then goes on every client (its owner network-destroys it).
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "game/items/ItemPropertyValue.h"
#include "game/items/PickupReceiver.h"
#include "game/items/SavableItem.h"
#include "game/world/InteractableObject.h"

namespace Emberwild {

class ItemPickup : public InteractableObject, public PickupReceiver {
public:
    enum class PickupMethod { WalkOver = 0, OnInteract = 1 };

    SavableItemPtr ItemToAdd;
    PickupMethod m_PickupMethod = PickupMethod::OnInteract;
    std::string m_DefaultItem; // scene-placed pickups: the item's name
    int m_DefaultAmount = 1;
    Engine::AudioClipPtr m_OnDestroySound;
    float m_OnDestroyVolume = 0.5f;
    bool pickup = false; // the item went into the inventory

    ItemPickup() = default;
    ItemPickup(const ItemPickup& o);

    void OnInteract(PlayerEventHandler& player) override;
    void OnNetworkInstantiate(const Net::InstantiationInfo& info) override;
    void OnPickupData(const PickupData& data) override;
    void SetItemToAdd(SavableItemPtr item) override { ItemToAdd = std::move(item); }
    std::string InteractionPrompt() const override;
    bool HidesCrosshair() const override { return true; }

    // The definition's properties in order, with every "Durability" entry
    // replaced by a copy whose current value is `value`.
    static ItemProperty::ValueList ChangePropertyValue(const ItemProperty::ValueList& properties,
                                                       const std::string& name, float value);
    static std::shared_ptr<ItemProperty::Value> GetPropertyValue(const ItemProperty::ValueList& properties,
                                                                 const std::string& name);
    // The data a peer sent, checked: [int id, int stack, float durability].
    static std::optional<PickupData> ReadData(const Net::Values& data);

protected:
    // Scene-placed pickups take their default item once their settings are in.
    void Start() override;

private:
    void ApplyData(const PickupData& data);
    void Take(int added);
    void DropRest(int rest);
    void Remove();
};

} // namespace Emberwild
