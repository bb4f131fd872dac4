/*
 * Shows the details of the slot the player has selected and carries out the drop, consume and
 * dismantle buttons on it. A pointer release on a filled, selected slot opens the window, and
 * Inspect then ties the panel to that slot and its holder, so later changes redraw it or close it.
 * Losing the selection starts a check one frame later that closes the window unless another filled
 * slot is selected. The button handlers all work on InspectedSlot and hold their own pointer to
 * the item, since emptying the holder can end the inspection midway.
 */
#include "game/items/gui/ItemInspector.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/core/AudioUtils.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"
#include "game/core/HealthEventData.h"
#include "game/core/MessageDisplayer.h"
#include "game/items/InventoryController.h"
#include "game/items/SavableItem.h"

namespace Emberwild::GUISystem {
namespace {

// An item without the property counts as having the flag off.
bool Flag(const SavableItem& item, const std::string& name) {
    std::shared_ptr<ItemProperty::Value> value;
    return item.FindPropertyValue(name, value) && value->Bool();
}

// Draws the item's random change, or nothing when it has none.
std::optional<int> Change(const SavableItem& item, const std::string& name) {
    std::shared_ptr<ItemProperty::Value> value;
    if (!item.FindPropertyValue(name, value)) return std::nullopt;
    // Each call draws anew, so a caller must keep the result: On_ConsumeClicked applies the same
    // health value whose sign picked the damage type.
    return value->RandomInt().RandomValue();
}

std::string DisplayName(const SavableItem& item) {
    const ItemDataPtr& data = item.ItemData();
    // An item without a definition can still be named, by the name it carries itself. Otherwise
    // the display name is used, or the definition's plain name when that is empty.
    if (!data) return item.Name();
    return data->DisplayName().empty() ? data->Name() : data->DisplayName();
}

// Like Show below, skips a widget that is not set, so a panel may leave some out.
void SetText(const Engine::Ref<Engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

void Show(const Engine::Ref<Engine::Button>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

} // namespace

void ItemInspector::Awake() {
    if (m_DropButton) m_DropButton->onClick.AddListener(this, &ItemInspector::On_DropClicked);
    if (m_ConsumeButton) m_ConsumeButton->onClick.AddListener(this, &ItemInspector::On_ConsumeClicked);
    if (m_DismantleButton) m_DismantleButton->onClick.AddListener(this, &ItemInspector::On_DismantleClicked);
}

void ItemInspector::Start() {
    for (const Engine::Ref<ItemContainer>& grid : m_InspectableContainers)
        if (grid)
            grid->Slot_PointerUp.AddListener(
                BindTo<void(Engine::PointerEventData&, Slot&)>(this, &ItemInspector::On_SlotPointerUp));
    if (GUIController* controller = Controller()) m_InventoryContainer = controller->GetContainer("Inventory");
}

// Inspecting nothing removes the listeners on the followed slot and holder.
void ItemInspector::OnDestroy() { Inspect(nullptr); }

void ItemInspector::On_SlotPointerUp(Engine::PointerEventData&, Slot& slot) {
    const InventoryController* inventory = InventoryController::Instance();
    const Engine::EventSystem* events = Engine::EventSystem::current();
    // The release alone is not enough: the slot must also be the event system's current selection.
    const bool selected = events && events->currentSelectedGameObject() == &slot.gameObject();
    if (inventory && !inventory->IsClosed() && slot.HasItem() && selected) {
        if (m_Window) m_Window->Open();
        Inspect(&slot);
        ShowInfo(*slot.CurrentItem());
        return;
    }
    // The close is put off rather than done here, so a selection that settles by the next frame
    // can still keep the window open.
    StartRoutine(CloseUnlessSlotSelected());
}

// Follows one slot at a time: its deselection and its holder's changes.
void ItemInspector::Inspect(Slot* slot) {
    // The old listeners go before the new ones are added, so inspecting the same slot twice does
    // not leave it with two. The holder is remembered separately because the slot may be bound to
    // another one by the time its listener has to be removed.
    if (InspectedSlot) InspectedSlot->E_Deselect.RemoveListener({this, &ItemInspector::On_SlotDeselected});
    if (m_FollowedHolder) m_FollowedHolder->Updated.RemoveListener({this, &ItemInspector::On_InspectedHolderUpdated});
    InspectedSlot = slot;
    m_FollowedHolder = slot ? slot->ItemHolder : nullptr;
    if (slot)
        slot->E_Deselect.AddListener(
            BindTo<void(Engine::BaseEventData&, Slot&)>(this, &ItemInspector::On_SlotDeselected));
    if (m_FollowedHolder)
        m_FollowedHolder->Updated.AddListener(
            BindTo<void(ItemHolder&)>(this, &ItemInspector::On_InspectedHolderUpdated));
}

void ItemInspector::On_SlotDeselected(Engine::BaseEventData&, Slot&) { StartRoutine(CloseUnlessSlotSelected()); }

// Reached on a change to the followed holder, for example when one of a stack is consumed. An
// emptied holder closes the panel; otherwise the text, bar and buttons are redrawn from the item
// now in it.
void ItemInspector::On_InspectedHolderUpdated(ItemHolder& holder) {
    if (!holder.HasItem()) {
        Close();
        return;
    }
    ShowInfo(*holder.CurrentItem());
}

Engine::Routine ItemInspector::CloseUnlessSlotSelected() {
    // A deselection may be reported before the next object is selected. Waiting a frame lets a
    // move from one slot to another finish, so the window does not close in between.
    co_await Engine::NextFrame{};
    const Engine::EventSystem* events = Engine::EventSystem::current();
    const Engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    const Slot* slot = selected ? selected->GetComponent<Slot>() : nullptr;
    // Any filled slot will do, not just the inspected one.
    if (slot && slot->HasItem()) co_return;
    Close();
}

void ItemInspector::Close() {
    if (m_Window) m_Window->Close(false);
    // Stops following, so later changes to the old holder no longer redraw the panel.
    Inspect(nullptr);
}

void ItemInspector::ClearSelection() {
    if (Engine::EventSystem* events = Engine::EventSystem::current()) events->SetSelectedGameObject(nullptr);
}

void ItemInspector::ShowInfo(const SavableItem& item) {
    SetText(m_ItemName, DisplayName(item));
    SetText(m_MainDescription, item.GetDescription(0));
    SetText(m_SecondaryDescription, item.GetDescription(1));
    if (m_Icon && item.ItemData()) m_Icon->sprite = item.ItemData()->Icon();
    std::shared_ptr<ItemProperty::Value> durability;
    const bool worn = item.FindPropertyValue("Durability", durability);
    // The bar is switched both ways each time, since the item shown before may have had durability
    // when this one has none. The magazine text is emptied for the same reason.
    m_DurabilityBar.SetActive(worn);
    if (worn) m_DurabilityBar.SetFillAmount(durability->Float().Ratio());
    std::shared_ptr<ItemProperty::Value> magazine;
    SetText(m_Magazine, item.FindPropertyValue("Magazine", magazine)
                            ? "Magazine: " + std::to_string(magazine->IntRange().Current()) + " / " +
                                  std::to_string(magazine->IntRange().Max())
                            : std::string());
    Show(m_ConsumeButton, Flag(item, "Can Consume"));
    Show(m_DismantleButton, Flag(item, "Can Dismantle"));
}

void ItemInspector::UnequipIfHeld(const SavableItemPtr& item) {
    PlayerEventHandler* hub = Player();
    // Compares the item objects themselves, not their kind: another stack of the same item in the
    // player's hands stays equipped.
    if (hub && item && hub->EquippedItem.Get() == item) hub->ChangeEquippedItem.Try(nullptr, true);
}

void ItemInspector::On_DropClicked() {
    InventoryController* inventory = InventoryController::Instance();
    if (!InspectedSlot || !InspectedSlot->HasItem() || !inventory) return;
    const SavableItemPtr item = InspectedSlot->CurrentItem();
    UnequipIfHeld(item);
    // The item is still in its slot, unlike one being dragged, so its holder is passed along. If
    // the drop is refused there is no sound and the selection stays.
    if (!inventory->Try_DropItem(item, InspectedSlot->ItemHolder.get())) return;
    m_ItemDropAudio.Play2D(ItemSelectionMethod::RandomlyButExcludeLast);
    ClearSelection();
}

void ItemInspector::On_ConsumeClicked() {
    PlayerEventHandler* hub = Player();
    if (!hub || !InspectedSlot || !InspectedSlot->HasItem()) return;
    const SavableItemPtr item = InspectedSlot->CurrentItem();
    const float now = Engine::Time::time();
    // The wait must be exceeded, not just reached. Before the first use there is no stored time,
    // so that one is not held back.
    if (!Flag(*item, "Can Consume") || (m_LastConsumeTime && now - *m_LastConsumeTime <= kConsumeCooldown)) return;
    // Clamped at once: a save between two depletion steps must not store more than 100.
    if (const auto thirst = Change(*item, "Thirst Change"))
        hub->Thirst.Set(std::clamp(hub->Thirst.Get() + static_cast<float>(*thirst), 0.0f, 100.0f));
    // Hunger of 90 with a change of 25 ends at 100, and 5 with a change of -10 ends at 0.
    if (const auto hunger = Change(*item, "Hunger Change"))
        hub->Hunger.Set(std::clamp(hub->Hunger.Get() + static_cast<float>(*hunger), 0.0f, 100.0f));
    // Bad food harms from the inside: armour takes no wear from it.
    if (const auto health = Change(*item, "Health Change"))
        hub->ChangeHealth.Try(
            HealthEventData(static_cast<float>(*health), *health < 0 ? DamageType::Hunger : DamageType::Generic));
    // A missing sound property, audio player or clip only means silence; the item is used up all
    // the same.
    std::shared_ptr<ItemProperty::Value> sound;
    if (item->FindPropertyValue("Consume Sound", sound) && GameController::Audio)
        if (const Engine::AudioClipPtr clip = Engine::AudioClipLibrary::Find(sound->Sound().Path))
            GameController::Audio->Play2D(clip, m_ConsumeVolume);
    if (item->CurrentInStack() > 1) {
        item->SetCurrentInStack(item->CurrentInStack() - 1);
    } else {
        // The last one is taken out of the player's hands before its slot is emptied, so it is not
        // left equipped with no slot holding it.
        UnequipIfHeld(item);
        InspectedSlot->ItemHolder->SetItem(nullptr);
        ClearSelection();
    }
    // Stored only after a real use, so refused clicks do not extend the wait.
    m_LastConsumeTime = now;
}

// Gives back three fifths of an ingredient, scaled by the remaining durability. An item without
// durability, or with a default of 0, counts as unworn: an amount of 5 returns 3.
int ItemInspector::DismantledAmount(int amount, const SavableItem& item) {
    double current = 1.0, maximum = 1.0;
    std::shared_ptr<ItemProperty::Value> durability;
    if (item.FindPropertyValue("Durability", durability) && durability->Float().Default() > 0) {
        maximum = durability->Float().Default();
        current = std::clamp(static_cast<double>(durability->Float().Current()), 0.0, maximum);
    }
    // amount x ratio x 3/5 as one fraction: whole-number wear keeps every product exact.
    const double numerator = amount * current * 3.0, denominator = maximum * 5.0;
    const double whole = std::floor(numerator / denominator);
    const double twiceRest = 2.0 * (numerator - whole * denominator);
    // Rounds to the nearest whole number, with exact halves going to the even one. Amount 5 at 50
    // of 100 is 750 / 500 = 1.5; twice the rest equals 500 and 1 is odd, so the result is 2.
    // Amount 1 at 5 of 6 is 15 / 30 = 0.5; 0 is even, so it stays 0.
    const bool up = twiceRest > denominator || (twiceRest == denominator && std::fmod(whole, 2.0) != 0.0);
    return static_cast<int>(whole) + (up ? 1 : 0);
}

void ItemInspector::On_DismantleClicked() {
    if (!InspectedSlot || !InspectedSlot->HasItem()) return;
    const SavableItemPtr item = InspectedSlot->CurrentItem();
    const Recipe* recipe = item->ItemData() ? item->ItemData()->Recipe() : nullptr;
    // Checked before anything is removed, so an item without a recipe is kept.
    if (!recipe) {
        Engine::Log::Warning("[ItemInspector] - '" + item->Name() + "' has no recipe, so it cannot be dismantled");
        return;
    }
    UnequipIfHeld(item);
    // The holder is copied because emptying it may close the panel and clear InspectedSlot.
    const ItemHolderPtr holder = InspectedSlot->ItemHolder;
    // One unit goes per click, and it goes before the materials are handed out, so a slot it frees
    // can take some of them. The local item pointer keeps its durability readable below.
    if (item->CurrentInStack() > 1)
        item->SetCurrentInStack(item->CurrentInStack() - 1);
    else
        holder->SetItem(nullptr);
    for (const RequiredItem& ingredient : recipe->RequiredItems()) {
        ItemDataPtr data;
        const InventoryController* inventory = InventoryController::Instance();
        // An ingredient whose name the database does not know is skipped; the others are still
        // given back.
        if (inventory && inventory->Database() && inventory->Database()->FindItemByName(ingredient.Name(), data))
            GiveBack(data, DismantledAmount(ingredient.Amount(), *item));
    }
    if (MessageDisplayer* notices = MessageDisplayer::Instance())
        notices->PushMessage("<color=yellow>" + DisplayName(*item) + "</color> has been dismantled", {0, 0, 0, 0},
                             kDismantleNoticeLineHeight);
    m_DismantleAudio.Play2D(ItemSelectionMethod::RandomlyButExcludeLast);
}

// The inventory first, then the hotbar, then the ground in front of the player.
void ItemInspector::GiveBack(const ItemDataPtr& item, int amount) {
    if (amount <= 0) return;
    // Starts at 0 so that the subtraction below is right even without an inventory grid.
    int added = 0;
    if (m_InventoryContainer) m_InventoryContainer->TryAddItem(item, amount, added);
    amount -= added;
    ItemContainer* hotbar = amount > 0 && Controller() ? Controller()->GetContainer("Hotbar") : nullptr;
    // Subtracts only on success, because added may still hold the inventory's count. Of 6, with 4
    // taken by the inventory and 1 by the hotbar, 1 is left to drop.
    if (hotbar && hotbar->TryAddItem(item, amount, added)) amount -= added;
    if (amount <= 0) return;
    InventoryController* inventory = InventoryController::Instance();
    if (inventory && inventory->Try_DropItem(std::make_shared<SavableItem>(item, amount), nullptr)) return;
    Engine::Log::Error("[ItemInspector] - " + std::to_string(amount) + " " + item->Name() +
                       " from a dismantled item fit nowhere and were lost");
}

} // namespace Emberwild::GUISystem
