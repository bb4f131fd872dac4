#pragma once
// One cell of a grid: draws its holder's item (icon, "x{n}" stack text,
// wear bar) and redraws whenever the holder changes; forwards its pointer,
// drag and selection events to whoever listens (its grid). A slot that holds
// an item keeps the selection while the pointer rests on one of the screen
// root's selection blockers, so the item inspector stays on it while the
// player presses the inspector's buttons.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "base/math/Vector3.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Selectable.h"
#include "game/core/Message.h"
#include "game/items/ItemHolder.h"
#include "game/items/gui/DurabilityBar.h"

namespace Emberwild::GUISystem {

class ItemContainer;

class Slot : public Engine::Selectable,
             public Engine::IBeginDragHandler,
             public Engine::IDragHandler,
             public Engine::IEndDragHandler {
public:
    using PointerAction = Message<Engine::PointerEventData&, Slot&>;
    using SelectionAction = Message<Engine::BaseEventData&, Slot&>;

    Slot() = default;
    // A copy (a slot made from the template) has the settings, no holder and no listeners.
    Slot(const Slot& o);
    ~Slot() override;

    Message<Slot&> Refreshed;
    SelectionAction E_Select, E_Deselect;
    PointerAction PointerDown, PointerUp, BeginDrag, Drag, EndDrag;

    ItemHolderPtr ItemHolder;
    Engine::Ref<ItemContainer> Parent;

    // Settings.
    Engine::Ref<Engine::Image> m_ItemIcon;
    Engine::Ref<Engine::Text> m_StackDisplayer;
    DurabilityBar m_DurabilityBar;
    std::vector<std::string> m_RequiredCategories;
    std::vector<std::string> m_RequiredProperties;

    bool HasItem() const { return ItemHolder && ItemHolder->HasItem(); }
    SavableItemPtr CurrentItem() const { return ItemHolder ? ItemHolder->CurrentItem() : nullptr; }

    // Every required property present and the category among the required ones (empty lists pass).
    bool AllowsItem(const SavableItem& item) const;
    // Moves to `holder` (null unlinks): listens to its updates only and redraws.
    void LinkWithHolder(ItemHolderPtr holder);
    void Refresh();
    // A copy without its "Frame" child that takes no input and shows `forItem`, at `alpha`.
    Engine::GameObject* GetDragTemplate(const SavableItem& forItem, float alpha) const;
    // Scales towards `localScale` at a constant speed over `duration` seconds.
    void SetScale(Engine::Vector3 localScale, float duration);
    // What the holder calls to redraw a slot for content that came from the network.
    std::shared_ptr<SlotView> View();

    void Awake() override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnSelect(Engine::BaseEventData& data) override;
    void OnDeselect(Engine::BaseEventData& data) override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

private:
    class HolderView;
    void Show(const SavableItem* item);
    void On_HolderUpdated(Emberwild::ItemHolder& holder);
    bool KeepsSelection() const;
    Engine::Routine SelectNextFrame();
    Engine::Routine ScaleOverTime(Engine::Vector3 target, float duration);

    Engine::RoutineHandle m_ScaleSetter;
    std::shared_ptr<HolderView> m_View;
};

} // namespace Emberwild::GUISystem
