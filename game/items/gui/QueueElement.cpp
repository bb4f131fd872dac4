/*
 * Runs one order as a routine driven by frame time. Initialize fills the state that later calls
 * depend on, StartCrafting launches Produce, and Produce counts down and hands each finished unit
 * to the inventory through ProduceOne. The order ends once, in Finish when nothing remains or in
 * Leave for CancelCrafting and Discard. Both set m_Gone before a message goes out, so a listener
 * that calls back in finds the order already closed.
 */
#include "game/items/gui/QueueElement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/items/InventoryController.h"
#include "game/items/gui/ItemContainer.h"

namespace Emberwild::GUISystem {

QueueElement::QueueElement(const QueueElement& o)
    : Component(o),
      m_Icon(o.m_Icon),
      m_RemainedTime(o.m_RemainedTime),
      m_ProgressBar(o.m_ProgressBar),
      m_CancelButton(o.m_CancelButton) {}

void QueueElement::Initialize(const CraftData& craftData, ItemContainer* inventory) {
    // The recipe is checked only here; Produce and CancelCrafting rely on m_Initialized and
    // dereference it without asking again.
    if (m_Initialized || !craftData.Result || !craftData.Result->Recipe()) return;
    m_Initialized = true;
    m_CraftData = craftData;
    m_Result = craftData.Result;
    m_Inventory = inventory;
    m_AmountToCraftRemained = craftData.Amount;
    // The whole order is paid for up front: 3 units of a recipe that needs 2 of an ingredient
    // remove 6.
    for (const RequiredItem& required : m_Result->Recipe()->RequiredItems())
        if (inventory) inventory->RemoveItems(required.Name(), craftData.Amount * required.Amount());
    if (m_Icon) m_Icon->sprite = m_Result->Icon();
    Show(static_cast<float>(m_Result->Recipe()->Duration()));
    SetProgress(0.0f);
    if (m_CancelButton) m_CancelButton->onClick.AddListener(this, &QueueElement::On_CancelClicked);
}

std::string QueueElement::RemainedTimeText() const {
    return std::to_string(m_ShownSeconds) + "s (x" + std::to_string(m_AmountToCraftRemained) + ")";
}

void QueueElement::Show(float timeLeft) {
    // Rounded up, so 0.2 s left still reads 1 and 0 appears only when the time is out.
    m_ShownSeconds = static_cast<int>(std::ceil(std::max(timeLeft, 0.0f)));
    if (m_RemainedTime) m_RemainedTime->text = RemainedTimeText();
}

void QueueElement::SetProgress(float progress) {
    m_Progress = std::clamp(progress, 0.0f, 1.0f);
    if (m_ProgressBar) m_ProgressBar->SetFillAmount(m_Progress);
}

void QueueElement::StartCrafting() {
    if (!m_Initialized || m_Gone || m_Crafting) return;
    m_Crafting = true;
    m_Production = StartRoutine(Produce());
}

Engine::Routine QueueElement::Produce() {
    if (m_AmountToCraftRemained <= 0) {
        Finish();
        co_return;
    }
    const float duration = static_cast<float>(m_Result->Recipe()->Duration());
    float timeLeft = duration;
    // The frame in which crafting was started takes nothing off the timer.
    co_await Engine::NextFrame{};
    for (;;) {
        timeLeft = std::max(timeLeft - Engine::Time::deltaTime(), 0.0f);
        Show(timeLeft);
        // A recipe of no duration is always complete (no 0/0).
        SetProgress(duration > 0.0f ? 1.0f - timeLeft / duration : 1.0f);
        // With a duration above zero this makes at most one unit per frame, because timeLeft is
        // refilled, and overshoot is dropped. With a duration of 0 it goes on in the same frame
        // until the order is done or a unit does not fit.
        while (timeLeft <= 0.0f) {
            // A unit that does not fit waits here, shown at 0 s, and is offered again next frame.
            if (!ProduceOne()) break;
            if (m_AmountToCraftRemained <= 0) {
                Finish();
                co_return;
            }
            timeLeft = duration;
            Show(timeLeft);
        }
        co_await Engine::NextFrame{};
    }
}

bool QueueElement::ProduceOne() {
    int added = 0;
    if (!m_Inventory || !m_Inventory->TryAddItem(m_Result, 1, added) || added < 1) return false;
    // Counted down only once the inventory has taken the unit, so cancelling while a unit waits
    // for room still refunds it.
    --m_AmountToCraftRemained;
    SetProgress(0.0f);
    Show(0.0f);
    return true;
}

void QueueElement::Finish() {
    // Called from inside the routine, which ends by itself, so the handle is dropped and not
    // stopped.
    m_Production = {};
    m_Crafting = false;
    if (m_Gone) return;
    m_Gone = true;
    Complete.Send();
    Remove();
}

// Production stops before anything is given back, so nothing is made after a refund.
bool QueueElement::Leave() {
    if (!m_Initialized || m_Gone) return false;
    if (m_Production) StopRoutine(m_Production);
    m_Production = {};
    m_Crafting = false;
    m_Gone = true;
    return true;
}

void QueueElement::CancelCrafting() {
    if (!Leave()) return;
    // With 5 ordered, 2 made and 2 of an ingredient per unit, 3 * 2 = 6 are given back.
    if (m_AmountToCraftRemained > 0)
        for (const RequiredItem& required : m_Result->Recipe()->RequiredItems()) {
            ItemDataPtr item;
            const InventoryController* inventory = InventoryController::Instance();
            if (inventory && inventory->Database()->FindItemByName(required.Name(), item))
                Refund(item, m_AmountToCraftRemained * required.Amount());
        }
    Cancel.Send(*this);
    Remove();
}

void QueueElement::Discard() {
    if (!Leave()) return;
    Cancel.Send(*this);
    Remove();
}

// What the inventory cannot take goes to the hotbar, then into the world
// in stack-sized drops; only what none of them takes is lost, and logged.
void QueueElement::Refund(const ItemDataPtr& item, int amount) {
    int added = 0;
    if (m_Inventory) m_Inventory->TryAddItem(item, amount, added);
    amount -= added;
    InventoryController* inventory = InventoryController::Instance();
    if (amount > 0 && inventory) {
        inventory->AddItemToCollection(item->Name(), amount, "Hotbar", added);
        amount -= added;
    }
    while (amount > 0 && inventory) {
        // 25 left over with a stack size of 10 drop as 10, 10 and 5. The floor of 1 keeps the loop
        // advancing if the stack size is 0.
        const int drop = std::min(amount, std::max(item->StackSize(), 1));
        if (!inventory->Try_DropItem(std::make_shared<SavableItem>(item, drop), nullptr)) break;
        amount -= drop;
    }
    if (amount > 0)
        Engine::Log::Error("[QueueElement] - no room for " + std::to_string(amount) + " '" + item->Name() +
                           "' given back by a cancelled craft; they are lost");
}

void QueueElement::Remove() {
    if (m_CancelButton) m_CancelButton->onClick.RemoveListener(this, &QueueElement::On_CancelClicked);
    gameObject().SetActive(false);
    Engine::Object::Destroy(&gameObject());
}

void QueueElement::OnDestroy() {
    if (m_CancelButton) m_CancelButton->onClick.RemoveListener(this, &QueueElement::On_CancelClicked);
}

} // namespace Emberwild::GUISystem
