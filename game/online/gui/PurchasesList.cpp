/*
 * Builds the shop's slots by copying a template for each priced item, then shows the groups that
 * the menu's tab covers. Start generates first and then subscribes to the selected category, whose
 * changes scroll to the top and switch the groups. The groups keep the database's category order,
 * and one is made even for a category with no offers.
 */
#include "game/online/gui/PurchasesList.h"

#include "engine/core/GameObject.h"
#include "game/core/ComponentDelegate.h"
#include "game/items/InventoryController.h"
#include "game/online/PurchasesManager.h"

namespace Emberwild {

void PurchasesList::Start() {
    GenerateRecipes();
    if (m_PurchasesMenu) {
        m_PurchasesMenu->SelectedCategory.AddChangeListener(BindTo<void()>(this, &PurchasesList::ScrollToTop));
        m_PurchasesMenu->SelectedCategory.AddChangeListener(BindTo<void()>(this, &PurchasesList::OnChanged_Category));
        // The menu may have picked its first tab before this list ran.
        OnChanged_Category();
    }
    ScrollToTop();
}

void PurchasesList::OnDestroy() {
    if (!m_PurchasesMenu) return;
    m_PurchasesMenu->SelectedCategory.RemoveChangeListener({this, &PurchasesList::ScrollToTop});
    m_PurchasesMenu->SelectedCategory.RemoveChangeListener({this, &PurchasesList::OnChanged_Category});
}

void PurchasesList::GenerateRecipes() {
    // The flag makes a second call do nothing, so Start after an explicit GenerateRecipes adds no
    // duplicate slots.
    if (m_Generated || !m_PurchaseTemplate) return;
    m_Generated = true;
    std::shared_ptr<const ItemDatabase> database = m_Database;
    if (!database && InventoryController::Instance()) database = InventoryController::Instance()->Database();
    if (!database) return;
    Engine::GameObject& templateObject = m_PurchaseTemplate->gameObject();
    // The copies take over the template's active state, so it is switched on for the loop and
    // hidden again after it.
    templateObject.SetActive(true);
    Engine::Transform* parent =
        m_ListTransform && m_ListTransform->content ? &m_ListTransform->content->transform() : &transform();
    for (const ItemCategory& category : database->Categories()) {
        ShopObjectHolder holder(category.Name());
        for (const auto& item : category.Items()) {
            if (!item || !item->Purchase() || item->Purchase()->Price() <= 0) continue;
            Engine::GameObject* object = Engine::GameObject::Instantiate(templateObject, parent);
            object->SetName("Purchase Slot (" + item->Name() + ")");
            PurchaseSlot* slot = object->GetComponent<PurchaseSlot>();
            slot->ShowPurchaseItem(m_PurchasesManager.Get(), item);
            holder.Add(*object);
            m_Slots.emplace_back(slot);
        }
        m_ItemsByCategory.push_back(std::move(holder));
    }
    templateObject.SetActive(false);
    RecipesGenerated.Send();
}

// With no menu or no tab chosen the selection is null and every group is hidden.
void PurchasesList::OnChanged_Category() {
    const GUISystem::CraftingCategory* selected =
        m_PurchasesMenu ? m_PurchasesMenu->SelectedCategory.Get().Get() : nullptr;
    for (const ShopObjectHolder& holder : m_ItemsByCategory)
        holder.ActivateObjects(selected && selected->HasCategory(holder.Name()));
}

void PurchasesList::ScrollToTop() {
    if (!m_ListTransform) return;
    // Left-over scroll speed would carry the list away from the top again.
    m_ListTransform->StopMovement();
    m_ListTransform->SetVerticalNormalizedPosition(1.0f);
}

// A slot reference can be empty by now, hence the first test; the first match in database order
// wins, and null means no such offer.
PurchaseSlot* PurchasesList::FindSlot(const std::string& itemName) const {
    for (const auto& slot : m_Slots)
        if (slot && slot->Result && slot->Result->Name() == itemName) return slot.Get();
    return nullptr;
}

} // namespace Emberwild
