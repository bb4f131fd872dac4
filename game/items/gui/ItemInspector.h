#pragma once
// The panel beside the inventory that shows the tapped item (name, the two
// descriptions, icon, wear, magazine) and offers dropping it, eating or
// drinking it, and taking it apart for part of its recipe.
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SoundPlayer.h"
#include "game/items/gui/DurabilityBar.h"
#include "game/items/gui/GUIBehaviour.h"
#include "game/items/gui/ItemContainer.h"
#include "game/items/gui/Window.h"

namespace Emberwild::GUISystem {

class ItemInspector : public GUIBehaviour<> {
public:
    static constexpr float kConsumeCooldown = 3.0f; // seconds between two consumptions
    static constexpr int kDismantleNoticeLineHeight = 16;

    Engine::Ref<Slot> InspectedSlot;

    // Settings.
    Engine::Ref<Window> m_Window;
    Engine::Ref<Engine::Text> m_ItemName;
    Engine::Ref<Engine::Text> m_MainDescription;
    Engine::Ref<Engine::Text> m_SecondaryDescription;
    Engine::Ref<Engine::Image> m_Icon;
    DurabilityBar m_DurabilityBar;
    Engine::Ref<Engine::Text> m_Magazine;
    Engine::Ref<Engine::Button> m_DropButton;
    Engine::Ref<Engine::Button> m_ConsumeButton;
    Engine::Ref<Engine::Button> m_DismantleButton;
    SoundPlayer m_ItemDropAudio;
    SoundPlayer m_DismantleAudio;
    float m_ConsumeVolume = 1.0f;
    std::vector<Engine::Ref<ItemContainer>> m_InspectableContainers;

    void ShowInfo(const SavableItem& item);
    void On_DropClicked();
    void On_ConsumeClicked();
    void On_DismantleClicked();

    bool IsShowing() const { return m_Window && m_Window->IsOpen && InspectedSlot; }

    // Units of an ingredient a dismantled item gives back: amount x 0.6 x the
    // wear ratio (clamped to 0..1; 1 without "Durability"), computed exactly
    // and rounded half to even.
    static int DismantledAmount(int amount, const SavableItem& item);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void On_SlotPointerUp(Engine::PointerEventData& data, Slot& slot);
    void On_SlotDeselected(Engine::BaseEventData& data, Slot& slot);
    void On_InspectedHolderUpdated(ItemHolder& holder);
    void Inspect(Slot* slot);
    void Close();
    void ClearSelection();
    void UnequipIfHeld(const SavableItemPtr& item);
    void GiveBack(const ItemDataPtr& item, int amount);
    Engine::Routine CloseUnlessSlotSelected();

    Engine::Ref<ItemContainer> m_InventoryContainer;
    std::optional<float> m_LastConsumeTime;
    ItemHolderPtr m_FollowedHolder;
};

} // namespace Emberwild::GUISystem
