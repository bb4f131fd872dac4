/*
 * Links the slot events of the hotbar's container with the player's hub. Taps, typed digits and
 * the end of sleep go through TrySelectSlot, which offers the item to the hands, rescales the
 * slots and moves the frame, while a refresh of the selected slot only repeats the offer. The
 * container's listeners are added once, but the hub's move with each SetPlayer call. SetPlayer
 * must run before anything can be selected, since it fills m_HotbarSlots. Changes of the equipped
 * item come back from the hub and set the aim buttons.
 */
#include "game/items/gui/Hotbar.h"

#include <algorithm>
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"
#include "game/items/SavableItem.h"

namespace Emberwild::GUISystem {
namespace {

constexpr float kSelectDuration = 0.1f;   // seconds the selected slot takes to grow
constexpr float kDeselectDuration = 0.2f; // seconds a slot takes to shrink back

// Three categories can be aimed by themselves; any other item needs a "Can Aim" property that is
// true. An item without data has an empty category and so depends on the property alone.
bool CanAim(const SavableItem& item) {
    const std::string& category = item.ItemData() ? item.ItemData()->Category() : std::string();
    if (category == "Bow" || category == "Throwable" || category == "Gun") return true;
    std::shared_ptr<ItemProperty::Value> flag;
    return item.FindPropertyValue("Can Aim", flag) && flag->Bool();
}

} // namespace

void Hotbar::Start() { Subscribe(); }

void Hotbar::Subscribe() {
    // Both Start and SetPlayer come here, in either order, so the flag keeps the listeners from
    // being added twice. Without a container the flag stays false and a later call can still
    // subscribe.
    if (m_Subscribed || !m_HotbarContainer) return;
    m_Subscribed = true;
    m_HotbarContainer->Slot_Refreshed.AddListener(BindTo<void(Slot&)>(this, &Hotbar::On_SlotRefreshed));
    m_HotbarContainer->Slot_PointerUp.AddListener(
        BindTo<void(Engine::PointerEventData&, Slot&)>(this, &Hotbar::On_SlotPointerUp));
}

void Hotbar::SetPlayer() {
    Subscribe();
    // The old hub is released before m_Bound changes, as UnbindPlayer finds it through m_Bound.
    // With no new hub the hotbar then stays unbound.
    UnbindPlayer();
    PlayerEventHandler* hub = Player() ? Player() : GameController::LocalPlayer.Get();
    if (!hub) return;
    m_Bound = hub;
    hub->DestroyEquippedItem.SetTryer(BindTo<bool()>(this, &Hotbar::Try_DestroyEquippedItem));
    hub->Sleep.AddStopListener(BindTo<void()>(this, &Hotbar::On_SleepStopped));
    hub->EquippedItem.AddChangeListener(BindTo<void()>(this, &Hotbar::OnChanged_EquippedItem));
    m_HotbarSlots.clear();
    if (m_HotbarContainer)
        for (Slot* slot : m_HotbarContainer->Slots()) m_HotbarSlots.emplace_back(slot);
    // The frame and the slot list must exist before the first selection: TrySelectSlot gives up on
    // an empty list, and ShowFrameOn does nothing without a frame.
    CreateFrame();
    // Called by hand once, because an item already held by the new player raises no change.
    OnChanged_EquippedItem();
    TrySelectSlot(m_FirstSelected);
}

void Hotbar::UnbindPlayer() {
    PlayerEventHandler* hub = m_Bound.Get();
    if (!hub) return;
    // An empty delegate takes the tryer away, so the hub no longer calls into this hotbar.
    hub->DestroyEquippedItem.SetTryer({});
    hub->Sleep.RemoveStopListener({this, &Hotbar::On_SleepStopped});
    hub->EquippedItem.RemoveChangeListener({this, &Hotbar::OnChanged_EquippedItem});
    m_Bound = nullptr;
}

void Hotbar::OnDestroy() {
    UnbindPlayer();
    if (m_Frame) Engine::Object::Destroy(&m_Frame->gameObject());
}

void Hotbar::CreateFrame() {
    if (m_Frame) Engine::Object::Destroy(&m_Frame->gameObject());
    Engine::GameObject* frame = Engine::GameObject::Create("Frame", &transform());
    // Anchors from corner to corner with no extra size make the frame fit whichever slot it is put
    // under.
    frame->AddComponent<Engine::RectTransform>()->layout = {
        .anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.5f, 0.5f}, .sizeDelta = {0, 0}};
    Engine::Image* image = frame->AddComponent<Engine::Image>();
    image->sprite = m_FrameSprite;
    image->color = m_FrameColor;
    // The frame lies over the slot and would otherwise catch the taps meant for it.
    image->raycastTarget = false;
    frame->SetActive(false);
    m_Frame = image;
}

// The frame lies over the slot at its size: a child stretched over it, drawn after its picture.
void Hotbar::ShowFrameOn(Slot& slot) {
    if (!m_Frame) return;
    m_Frame->transform().SetParent(&slot.transform(), false);
    m_Frame->gameObject().SetActive(true);
}

void Hotbar::TrySelectSlot(int index) {
    if (m_HotbarSlots.empty()) return;
    // With 8 slots, index 11 becomes 7 and -1 becomes 0. The empty list is ruled out first, since
    // clamp needs an upper bound not below the lower one.
    index = std::clamp(index, 0, static_cast<int>(m_HotbarSlots.size()) - 1);
    Slot* slot = m_HotbarSlots[static_cast<std::size_t>(index)].Get();
    if (!slot) return;
    OfferToHands(slot, false);
    if (m_SelectedSlot && m_SelectedSlot.Get() != slot)
        m_SelectedSlot->SetScale(Engine::Vector3::One(), kDeselectDuration);
    // Selecting the same slot again offers its item once more but does not restart the growth.
    if (m_SelectedSlot.Get() != slot || m_LastIndex != index)
        slot->SetScale(Engine::Vector3::One() * m_SelectedSlotScale, kSelectDuration);
    m_SelectedSlot = slot;
    m_LastIndex = index;
    ShowFrameOn(*slot);
}

void Hotbar::OfferToHands(Slot* slot, bool instantly) {
    // An empty slot offers null, which asks the hands to hold nothing.
    if (PlayerEventHandler* hub = m_Bound.Get())
        hub->ChangeEquippedItem.Try(slot ? slot->CurrentItem() : nullptr, instantly);
}

void Hotbar::On_SlotPointerUp(Engine::PointerEventData& data, Slot& slot) {
    if (&slot == m_SelectedSlot.Get()) return;
    const auto* rect = slot.GetComponent<Engine::RectTransform>();
    if (rect && !rect->rect().Contains(data.position)) return; // released elsewhere: a drag, not a tap
    for (std::size_t i = 0; i < m_HotbarSlots.size(); ++i)
        if (m_HotbarSlots[i].Get() == &slot) TrySelectSlot(static_cast<int>(i));
}

// A changed item in the selected slot goes to the hands again; the slot keeps its size as it is.
void Hotbar::On_SlotRefreshed(Slot& slot) {
    if (&slot == m_SelectedSlot.Get()) OfferToHands(&slot, false);
}

bool Hotbar::TypingInField() const {
    const Engine::EventSystem* events = Engine::EventSystem::current();
    const Engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    return selected && selected->GetComponent<Engine::InputField>();
}

void Hotbar::Update() {
    PlayerEventHandler* hub = m_Bound.Get();
    // Digits do not change the slot while SelectBuildable is active.
    if (!hub || !m_SelectByDigits || hub->SelectBuildable.Active()) return;
    const Engine::Input* input = Engine::InputSystem::Current();
    if (!input || input->inputString().empty() || TypingInField()) return;
    const std::string& typed = input->inputString();
    int number = 0;
    // The whole typed text must be a number: "3" selects index 2, while "3a" is ignored.
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), number);
    if (error == std::errc{} && end == typed.data() + typed.size()) TrySelectSlot(number - 1);
}

void Hotbar::OnChanged_EquippedItem() {
    PlayerEventHandler* hub = m_Bound.Get();
    if (!hub) return;
    const SavableItemPtr item = hub->EquippedItem.Get();
    const bool show = item && CanAim(*item);
    for (const auto& button : m_AimButtons)
        if (button) button->SetActive(show);
    // Aiming ends on every change of item, even when the new one can be aimed too.
    hub->Aim.ForceStop();
}

bool Hotbar::AimButtonsShown() const {
    for (const auto& button : m_AimButtons)
        if (button && button->activeSelf()) return true;
    return false;
}

bool Hotbar::Try_DestroyEquippedItem() {
    PlayerEventHandler* hub = m_Bound.Get();
    const SavableItemPtr item = hub ? hub->EquippedItem.Get() : nullptr;
    // HasItem compares addresses, so an equal item in another slot does not count as the held one.
    if (!item || !m_HotbarContainer || !m_HotbarContainer->HasItem(*item)) return false;
    // The hands are emptied at once, before the item leaves its slot, so they are not left holding
    // a removed item.
    hub->ChangeEquippedItem.Try(nullptr, true);
    return m_HotbarContainer->TryRemoveItem(*item);
}

} // namespace Emberwild::GUISystem
