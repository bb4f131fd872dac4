/*
 * Keeps one drawn cell in step with one item holder and turns the engine's input callbacks into
 * messages that carry the slot. LinkWithHolder subscribes to the holder and hands it a HolderView;
 * later changes come back through On_HolderUpdated or through that view, and both end in Refresh,
 * which draws with Show and then sends Refreshed. Show takes a bare item, so a drag copy that has
 * no holder draws with the same code. Assigning ItemHolder directly would skip both the
 * subscription and the view.
 */
#include "game/items/gui/Slot.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ComponentDelegate.h"
#include "game/items/InventoryController.h"
#include "game/items/gui/GUIController.h"
#include "game/items/gui/ItemContainer.h"

namespace Emberwild::GUISystem {

// Holders keep a weak handle to what redraws them; the slot owns it, so a
// destroyed slot simply stops being redrawn.
class Slot::HolderView : public SlotView {
public:
    explicit HolderView(Slot& slot) : m_Slot(&slot) {}
    void RefreshFromHolder() override {
        if (m_Slot) m_Slot->Refresh();
    }
    // A view whose slot is gone has no requirements left to check, so it accepts the item.
    bool Accepts(const SavableItem& item) const override { return !m_Slot || m_Slot->AllowsItem(item); }

private:
    Engine::Ref<Slot> m_Slot;
};

// Parent, the view and the scale routine's handle are left out too: Awake looks up the copy's own
// container, and a shared view would redraw the slot that was copied.
Slot::Slot(const Slot& o)
    : Selectable(o),
      m_ItemIcon(o.m_ItemIcon),
      m_StackDisplayer(o.m_StackDisplayer),
      m_DurabilityBar(o.m_DurabilityBar),
      m_RequiredCategories(o.m_RequiredCategories),
      m_RequiredProperties(o.m_RequiredProperties) {}

Slot::~Slot() {
    // The holder may outlive the slot, and its Updated message would then call into a destroyed
    // object.
    if (ItemHolder) ItemHolder->Updated.RemoveListener({this, &Slot::On_HolderUpdated});
}

void Slot::Awake() {
    if (!Parent) Parent = GetComponentInParent<ItemContainer>(true);
    // Nothing shows until a holder with an item is linked.
    if (!ItemHolder) Show(nullptr);
}

// Properties are all needed, while one matching category is enough: with two required properties
// an item that has just one fails, with two required categories an item of either passes.
bool Slot::AllowsItem(const SavableItem& item) const {
    for (const std::string& property : m_RequiredProperties)
        if (!item.HasProperty(property)) return false;
    if (m_RequiredCategories.empty()) return true;
    const std::string category = item.ItemData() ? item.ItemData()->Category() : std::string();
    return std::find(m_RequiredCategories.begin(), m_RequiredCategories.end(), category) != m_RequiredCategories.end();
}

void Slot::LinkWithHolder(ItemHolderPtr holder) {
    if (ItemHolder) {
        // The old holder must let go of this slot before the new one is stored; otherwise its
        // later changes would still redraw the cell, and it would go on asking this slot what
        // fits.
        ItemHolder->Updated.RemoveListener({this, &Slot::On_HolderUpdated});
        ItemHolder->SetSlot({});
    }
    ItemHolder = std::move(holder);
    // Comes before the null check so that unlinking also clears the drawing and tells the
    // listeners of Refreshed.
    Refresh();
    if (!ItemHolder) return;
    ItemHolder->Updated.AddListener(BindTo<void(Emberwild::ItemHolder&)>(this, &Slot::On_HolderUpdated));
    // Loading a save asks the holder, not the screen, whether a piece fits its place.
    ItemHolder->SetSlot(View());
}

void Slot::On_HolderUpdated(Emberwild::ItemHolder&) { Refresh(); }

void Slot::Refresh() {
    Show(HasItem() ? ItemHolder->CurrentItem().get() : nullptr);
    Refreshed.Send(*this);
}

void Slot::Show(const SavableItem* item) {
    if (m_ItemIcon) {
        m_ItemIcon->SetEnabled(item != nullptr);
        if (item && item->ItemData()) m_ItemIcon->sprite = item->ItemData()->Icon();
    }
    if (m_StackDisplayer) {
        // A single item shows no number: a stack of 1 hides the text, a stack of 5 shows "x5".
        bool several = item && item->CurrentInStack() > 1;
        m_StackDisplayer->SetEnabled(several);
        m_StackDisplayer->text = several ? "x" + std::to_string(item->CurrentInStack()) : std::string();
    }
    std::shared_ptr<ItemProperty::Value> durability;
    // The value is filled in when the property is found, so durability may be dereferenced just
    // where worn is true.
    bool worn = item && item->FindPropertyValue("Durability", durability);
    m_DurabilityBar.SetActive(worn);
    if (worn) m_DurabilityBar.SetFillAmount(durability->Float().Ratio());
}

// Made on first use and then reused, so each holder this slot moves to gets the same view.
std::shared_ptr<SlotView> Slot::View() {
    if (!m_View) m_View = std::make_shared<HolderView>(*this);
    return m_View;
}

// The slot keeps no pointer to the copy, so the caller has to place it and destroy it.
Engine::GameObject* Slot::GetDragTemplate(const SavableItem& forItem, float alpha) const {
    Engine::GameObject* copy = Engine::GameObject::Instantiate(gameObject());
    if (Engine::Transform* frame = copy->transform().Find("Frame")) {
        // Hidden first, so the frame stays out of the picture however late the destruction takes
        // effect.
        frame->gameObject().SetActive(false);
        Engine::Object::Destroy(&frame->gameObject());
    }
    auto* group = copy->GetComponent<Engine::CanvasGroup>();
    if (!group) group = copy->AddComponent<Engine::CanvasGroup>();
    group->alpha = alpha;
    group->interactable = false;
    // The copy travels under the pointer; if it caught raycasts, it would hide the slot below from
    // the drop.
    group->blocksRaycasts = false;
    if (Slot* picture = copy->GetComponent<Slot>()) {
        picture->Show(&forItem);
        // Disabling the copied Slot component leaves its drawing in place but keeps it from acting
        // as a selectable.
        picture->SetEnabled(false);
    }
    return copy;
}

void Slot::SetScale(Engine::Vector3 localScale, float duration) {
    // An earlier scaling still under way would keep pulling towards its own target.
    if (m_ScaleSetter) StopRoutine(m_ScaleSetter);
    m_ScaleSetter = {};
    // ScaleOverTime divides by the duration, so zero or less is applied at once, as is a scale for
    // an inactive object.
    if (duration <= 0.0f || !gameObject().activeInHierarchy()) {
        transform().SetLocalScale(localScale);
        return;
    }
    m_ScaleSetter = StartRoutine(ScaleOverTime(localScale, duration));
}

Engine::Routine Slot::ScaleOverTime(Engine::Vector3 target, float duration) {
    // The speed is fixed from the distance at the start: a distance of 1 over 0.5 seconds gives 2
    // per second. Each pass moves and counts with the same frame's deltaTime, so by the time
    // elapsed reaches the duration the steps cover the whole distance, and MoveTowards does not
    // overshoot.
    const float speed = Engine::Vector3::Distance(transform().localScale(), target) / duration;
    for (float elapsed = 0.0f; elapsed < duration; elapsed += Engine::Time::deltaTime()) {
        co_await Engine::NextFrame{};
        transform().SetLocalScale(
            Engine::Vector3::MoveTowards(transform().localScale(), target, speed * Engine::Time::deltaTime()));
    }
    m_ScaleSetter = {};
}

void Slot::OnPointerDown(Engine::PointerEventData& data) {
    Selectable::OnPointerDown(data);
    PointerDown.Send(data, *this);
}

void Slot::OnPointerUp(Engine::PointerEventData& data) {
    Selectable::OnPointerUp(data);
    PointerUp.Send(data, *this);
}

void Slot::OnSelect(Engine::BaseEventData& data) {
    Selectable::OnSelect(data);
    E_Select.Send(data, *this);
}

bool Slot::KeepsSelection() const {
    if (!HasItem()) return false;
    InventoryController* inventory = InventoryController::Instance();
    GUIController* controller = GUIController::Instance();
    return inventory && !inventory->IsClosed() && controller && controller->MouseOverSelectionKeeper();
}

void Slot::OnDeselect(Engine::BaseEventData& data) {
    Selectable::OnDeselect(data);
    // While the selection is kept, E_Deselect is not sent, so listeners are not told to drop the
    // item. An inactive slot takes the ordinary path and reports the loss.
    if (KeepsSelection() && gameObject().activeInHierarchy()) {
        StartRoutine(SelectNextFrame());
        return;
    }
    E_Deselect.Send(data, *this);
}

Engine::Routine Slot::SelectNextFrame() {
    // OnDeselect runs in the middle of a selection change, so taking the selection back waits
    // until that change is over.
    co_await Engine::NextFrame{};
    Select();
}

void Slot::OnBeginDrag(Engine::PointerEventData& data) { BeginDrag.Send(data, *this); }
void Slot::OnDrag(Engine::PointerEventData& data) { Drag.Send(data, *this); }

void Slot::OnEndDrag(Engine::PointerEventData& data) {
    // Listeners deal with the drop before the slot is selected, so the selection sees the slot's
    // content as the drop left it.
    EndDrag.Send(data, *this);
    Select();
}

} // namespace Emberwild::GUISystem
