#pragma once
// The row of quick slots under the game screen: the selected slot's item is
// the one the player holds. A tap on a slot or a typed digit selects; the
// selected slot grows and wears the frame; the aim buttons show for items
// that can be aimed.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/items/gui/GUIBehaviour.h"
#include "game/items/gui/ItemContainer.h"

namespace Emberwild::GUISystem {

class Hotbar : public GUIBehaviour<> {
public:
    // Settings.
    int m_FirstSelected = 0;
    bool m_SelectByDigits = true;
    float m_SelectedSlotScale = 1.0f;
    Engine::Color m_FrameColor{0, 1, 1, 1};
    std::string m_FrameSprite;
    std::vector<Engine::Ref<Engine::GameObject>> m_AimButtons; // shown only while an aimable item is held
    Engine::Ref<ItemContainer> m_HotbarContainer;

    // Binds the controller's player (GameController's local player when the
    // controller has none); repeating it moves the binding, never doubles it.
    void SetPlayer();
    // Clamps `index` to the slots and offers that slot's item to the hands;
    // the slot is selected whatever the hands answer.
    void TrySelectSlot(int index);
    int GetSelectedItemIndex() const { return m_LastIndex; }
    // The held item leaves the hands and the hotbar; false when the hotbar does not hold it.
    bool Try_DestroyEquippedItem();

    Slot* SelectedSlot() const { return m_SelectedSlot.Get(); }
    Engine::Image* Frame() const { return m_Frame.Get(); }
    bool AimButtonsShown() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void UnbindPlayer();
    void CreateFrame();
    void ShowFrameOn(Slot& slot);
    bool TypingInField() const;
    void On_SlotRefreshed(Slot& slot);
    void On_SlotPointerUp(Engine::PointerEventData& data, Slot& slot);
    void OnChanged_EquippedItem();
    void On_SleepStopped() { TrySelectSlot(0); }
    void OfferToHands(Slot* slot, bool instantly);

    std::vector<Engine::Ref<Slot>> m_HotbarSlots;
    Engine::Ref<Slot> m_SelectedSlot;
    int m_LastIndex = 0;
    Engine::Ref<Engine::Image> m_Frame;
    Engine::Ref<PlayerEventHandler> m_Bound;
    bool m_Subscribed = false;
};

} // namespace Emberwild::GUISystem
