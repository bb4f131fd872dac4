/*
 * Takes craft requests through the inventory's CraftItem and works them off one at a time. An
 * accepted request becomes a QueueElement, which starts at once when nothing is active and
 * otherwise waits in m_Queue. The newest waits at the front and the oldest at the back, so
 * StartNext takes from the back. Completing or cancelling the active element leads to StartNext,
 * while cancelling a waiting one just removes it.
 */
#include "game/items/gui/CraftingQueue.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/InventoryController.h"
#include "game/items/gui/ItemContainer.h"

namespace Emberwild::GUISystem {

void CraftingQueue::Start() {
    if (!m_Inventory) {
        Engine::Log::Error("The inventory is not assigned as a reference in the inspector!");
        return;
    }
    if (m_QueueElementTemplate && !m_QueueElementTemplate->isTemplate()) m_QueueElementTemplate->SetActive(false);
    // Installed after the inventory check, so without an inventory this queue takes no requests.
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->CraftItem.SetTryer(BindTo<bool(CraftData&)>(this, &CraftingQueue::Try_CraftItem));
}

void CraftingQueue::OnDestroy() { UnbindPlayer(); }

// Returns the reason for a refusal, or an empty string when the craft may go ahead. It takes
// nothing from the inventory.
std::string CraftingQueue::Check(const CraftData& craftData, const ItemContainer& inventory) {
    const ItemDataPtr& result = craftData.Result;
    if (!result) return "no item to craft";
    if (!result->IsCraftable() || !result->Recipe()) return "'" + result->Name() + "' has no recipe";
    if (craftData.Amount < 1 || craftData.Amount > kMaxCraftAmount)
        return "the amount " + std::to_string(craftData.Amount) + " is outside 1.." + std::to_string(kMaxCraftAmount);
    // A recipe may name an ingredient twice: what it takes is the sum.
    std::map<std::string, long long> needed;
    // A recipe listing wood as 2 and again as 3, crafted 4 times, needs 8 + 12 = 20. The product
    // is computed as long long so that large amounts do not overflow int.
    for (const RequiredItem& required : result->Recipe()->RequiredItems())
        needed[required.Name()] += static_cast<long long>(required.Amount()) * craftData.Amount;
    for (const auto& [name, amount] : needed)
        if (inventory.GetItemCount(name) < amount) return "not enough '" + name + "'";
    return {};
}

// The active element counts towards the limit as well as the waiting ones.
int CraftingQueue::LiveCount() const {
    int count = m_ActiveElement && !m_ActiveElement->IsGone() ? 1 : 0;
    for (const auto& element : m_Queue) count += element && !element->IsGone() ? 1 : 0;
    return count;
}

bool CraftingQueue::Try_CraftItem(CraftData& craftData) {
    if (!m_Inventory || !m_QueueElementTemplate) return false;
    if (const std::string refusal = Check(craftData, *m_Inventory); !refusal.empty()) {
        Engine::Log::Warning("[CraftingQueue] - craft refused: " + refusal);
        return false;
    }
    // Elements removed this frame are still children, so the live ones are counted.
    if (LiveCount() >= m_MaxElements) return false;
    Engine::Transform* parent = m_QueueParent ? m_QueueParent.Get() : &transform();
    Engine::GameObject* object = Engine::GameObject::Instantiate(*m_QueueElementTemplate, parent);
    object->SetActive(true);
    // The newest goes first among the children, matching its place at the front of m_Queue.
    object->transform().SetAsFirstSibling();
    object->transform().SetLocalPosition(Engine::Vector3::Zero());
    object->transform().SetLocalScale(Engine::Vector3::One());
    QueueElement* element = object->GetComponent<QueueElement>();
    if (!element) {
        Engine::Object::Destroy(object);
        return false;
    }
    // The element gets its data and inventory before Activate can start it.
    element->Initialize(craftData, m_Inventory.Get());
    element->Cancel.AddListener(BindTo<void(QueueElement&)>(this, &CraftingQueue::On_CraftingCanceled));
    if (!m_ActiveElement)
        Activate(*element);
    else
        m_Queue.insert(m_Queue.begin(), element);
    return true;
}

// Complete is listened to from here on, so a waiting element has no link to StartNext.
void CraftingQueue::Activate(QueueElement& element) {
    m_ActiveElement = &element;
    element.Complete.AddListener(BindTo<void()>(this, &CraftingQueue::StartNext));
    element.StartCrafting();
}

void CraftingQueue::StartNext() {
    m_ActiveElement = nullptr;
    // Elements already gone are swept out first, so the one taken from the back can still be
    // started.
    std::erase_if(m_Queue, [](const Engine::Ref<QueueElement>& e) { return !e || e->IsGone(); });
    if (m_Queue.empty()) return;
    QueueElement* next = m_Queue.back().Get();
    // Removed before it is activated, so an element is never both waiting and active.
    m_Queue.pop_back();
    Activate(*next);
}

void CraftingQueue::On_CraftingCanceled(QueueElement& element) {
    std::erase_if(m_Queue, [&](const Engine::Ref<QueueElement>& e) { return e.Get() == &element; });
    if (m_ActiveElement.Get() == &element) StartNext();
}

// Lists the elements in crafting order: with A active and B, then C added, m_Queue holds C, B and
// the result is A, B, C.
std::vector<QueueElement*> CraftingQueue::Elements() const {
    std::vector<QueueElement*> elements;
    if (m_ActiveElement && !m_ActiveElement->IsGone()) elements.push_back(m_ActiveElement.Get());
    for (auto it = m_Queue.rbegin(); it != m_Queue.rend(); ++it)
        if (*it && !(*it)->IsGone()) elements.push_back(it->Get());
    return elements;
}

void CraftingQueue::CancelAll() {
    // The waiting ones first, so cancelling the active one starts nothing.
    const std::vector<QueueElement*> elements = Elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) (*it)->CancelCrafting();
}

void CraftingQueue::SetPlayer(PlayerEventHandler* player) {
    // The old link goes first, so setting the same player twice does not bind twice, and null
    // simply unbinds.
    UnbindPlayer();
    m_Player = player;
    if (player) player->Death.AddListener(BindTo<void()>(this, &CraftingQueue::On_PlayerDeath));
}

void CraftingQueue::UnbindPlayer() {
    if (m_Player) m_Player->Death.RemoveListener({this, &CraftingQueue::On_PlayerDeath});
    m_Player = nullptr;
}

void CraftingQueue::On_PlayerDeath() {
    const std::vector<QueueElement*> elements = Elements();
    // Backwards as in CancelAll, so the waiting elements are discarded before the active one.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) (*it)->Discard();
}

} // namespace Emberwild::GUISystem
