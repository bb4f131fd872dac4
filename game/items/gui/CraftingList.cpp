/*
 * Copies a template into one recipe slot per craftable item and shows the groups whose category
 * the selected tab names. Start generates the slots first, then follows the menu's
 * SelectedCategory, and each change switches whole groups on or off. The slots are kept twice,
 * grouped for switching and in one flat list for lookups.
 */
#include "game/items/gui/CraftingList.h"

#include "engine/core/GameObject.h"
#include "game/core/ComponentDelegate.h"
#include "game/items/InventoryController.h"

namespace Emberwild::GUISystem {

void CraftingList::Start() {
    GenerateRecipes();
    if (m_CraftingMenu) {
        m_CraftingMenu->SelectedCategory.AddChangeListener(BindTo<void()>(this, &CraftingList::On_CategoryChanged));
        // The menu may have picked its first tab before this list ran.
        On_CategoryChanged();
    }
}

void CraftingList::OnDestroy() {
    if (m_CraftingMenu)
        m_CraftingMenu->SelectedCategory.RemoveChangeListener({this, &CraftingList::On_CategoryChanged});
}

void CraftingList::GenerateRecipes() {
    // The flag makes a second call do nothing, so calling this before Start does not double the
    // slots.
    if (m_Generated || !m_RecipeTemplate) return;
    m_Generated = true;
    std::shared_ptr<const ItemDatabase> database = m_Database;
    if (!database && InventoryController::Instance()) database = InventoryController::Instance()->Database();
    if (!database) return;
    Engine::GameObject& templateObject = m_RecipeTemplate->gameObject();
    templateObject.SetActive(true);
    // Without a scroll view or its content, the slots go directly under this object.
    Engine::Transform* parent =
        m_ListTransform && m_ListTransform->content ? &m_ListTransform->content->transform() : &transform();
    for (const ItemCategory& category : database->Categories()) {
        // A category without craftable items still gets a group, an empty one.
        ObjectHolder holder(category.Name());
        for (const auto& item : category.Items()) {
            if (!item || !item->IsCraftable()) continue;
            Engine::GameObject* object = Engine::GameObject::Instantiate(templateObject, parent);
            object->SetName("Recipe Slot (" + item->Name() + ")");
            RecipeSlot* slot = object->GetComponent<RecipeSlot>();
            slot->ShowRecipeForItem(item);
            holder.Add(*object);
            m_Slots.emplace_back(slot);
        }
        m_RecipesByCategory.push_back(std::move(holder));
    }
    // The template is switched off again so that it does not stand among the recipes.
    templateObject.SetActive(false);
    RecipesGenerated.Send();
}

void CraftingList::On_CategoryChanged() {
    const CraftingCategory* selected = m_CraftingMenu ? m_CraftingMenu->SelectedCategory.Get().Get() : nullptr;
    for (const ObjectHolder& holder : m_RecipesByCategory)
        holder.ActivateObjects(selected && selected->HasCategory(holder.Name()));
    if (m_ListTransform) {
        // Movement is stopped before the position is set, so leftover scrolling does not carry the
        // list away from it.
        m_ListTransform->StopMovement();
        m_ListTransform->SetVerticalNormalizedPosition(1.0f);
    }
}

std::vector<RecipeSlot*> CraftingList::ShownSlots() const {
    std::vector<RecipeSlot*> shown;
    for (const auto& slot : m_Slots)
        if (slot && slot->gameObject().activeSelf()) shown.push_back(slot.Get());
    return shown;
}

// Searches hidden slots too and returns the first whose result has this name.
RecipeSlot* CraftingList::FindSlot(const std::string& itemName) const {
    for (const auto& slot : m_Slots)
        if (slot && slot->Result && slot->Result->Name() == itemName) return slot.Get();
    return nullptr;
}

} // namespace Emberwild::GUISystem
