#pragma once
// Moves items between slots by dragging, and by a click with the split key
// held (the keyboard's quick move). While a drag runs the dragged item lives
// only here: whatever ends the drag (a drop, the inventory closing, the
// player's death, a second finger, this handler going away) puts it back into
// its slot or grid, or into the world when there is no room; it is never lost.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "base/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "game/items/CollectionUtils.h"
#include "game/items/gui/ItemContainer.h"

namespace Emberwild::GUISystem {

class ItemDragHandler : public Engine::Component {
public:
    // The scene's one handler, found on first use and kept.
    static ItemDragHandler* Instance();

    // Settings.
    float m_DraggedItemScale = 0.85f;
    float m_DraggedItemAlpha = 0.75f;
    Engine::KeyCode m_SplitKey = Engine::KeyCode::LeftShift;

    bool IsDragging() const { return m_Dragging; }
    const SavableItemPtr& DraggedItem() const { return m_DraggedItem; }
    Engine::RectTransform* DraggedPicture() const { return m_DraggedItemRT.Get(); }
    // Ends a running drag by putting the item back (nothing when idle).
    void CancelDrag();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void On_BeginDrag(Engine::PointerEventData& data, Slot& slot, ItemContainer& container);
    void On_Drag(Engine::PointerEventData& data, Slot& slot, ItemContainer& container);
    void On_EndDrag(Engine::PointerEventData& data, Slot& slot, ItemContainer& container);
    void On_PointerUp(Engine::PointerEventData& data, Slot& slot);
    void On_InventoryStateChanged();

    bool CanBeginDrag(const Slot& slot) const;
    void TakeItem(Slot& slot);
    void CreatePicture(const Slot& slot, Engine::Vector2 pointer);
    void DropOnSlot(Slot& target);
    void StackOnto(Slot& target);
    void SwapWith(Slot& target);
    void DropIntoWorld();
    // Into the initial slot when it is empty, else through the initial grid.
    void PutBack(const SavableItemPtr& item);
    // What no slot of the initial grid takes goes into the world, and what
    // the world refuses into the player's own collections.
    void AddToInitialGrid(const ItemDataPtr& itemData, int amount, const ItemProperty::ValueList& properties);
    void Rehome(const ItemDataPtr& itemData, int amount, const ItemProperty::ValueList& properties);
    void StopDragging();
    void QuickMove(Slot& slot);
    bool SplitKeyHeld() const;

    void Subscribe();
    void Unsubscribe();

    std::vector<Engine::Ref<ItemContainer>> m_AllCollections;
    bool m_Dragging = false;
    SavableItemPtr m_DraggedItem;
    Engine::Ref<Engine::RectTransform> m_DraggedItemRT;
    Engine::Ref<Engine::Canvas> m_Canvas;
    Engine::Vector2 m_DragOffset;

    // Where the dragged item came from, kept by the holders themselves so a
    // drag cancelled while the screens go away still finds its way back.
    Engine::Ref<Slot> m_InitialSlot;
    ItemHolderPtr m_InitialHolder;
    CollectionUtils::HolderList m_InitialHolders;
    bool m_ListensToState = false;
};

} // namespace Emberwild::GUISystem
