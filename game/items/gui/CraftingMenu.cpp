/*
 * Collects the tabs below it and turns a press on one into the menu's selection. Awake must come
 * before Start, which takes the highlight's parent from the first collected tab. The preselected
 * tab and a pressed one both go through On_CategorySelected, so display and SelectedCategory
 * change together.
 */
#include "game/items/gui/CraftingMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ComponentDelegate.h"

namespace Emberwild::GUISystem {

void CraftingMenu::Awake() {
    for (CraftingCategory* category : GetComponentsInChildren<CraftingCategory>(true)) {
        m_Categories.emplace_back(category);
        category->Selected.AddListener(BindTo<void(CraftingCategory&)>(this, &CraftingMenu::On_CategorySelected));
    }
    if (m_Categories.empty()) Engine::Log::Warning("No categories were found as children, this menu is useless!");
}

void CraftingMenu::Start() {
    if (m_SelectionHighlight && !m_Categories.empty()) {
        Engine::Transform* row = m_Categories.front()->transform().parent();
        m_SpawnedBackground = Engine::GameObject::Instantiate(*m_SelectionHighlight, row);
        // Hidden until a tab is selected, since m_FirstSelected may be unset.
        m_SpawnedBackground->SetActive(false);
    }
    if (m_FirstSelected) On_CategorySelected(*m_FirstSelected);
}

CraftingCategory* CraftingMenu::FindCategory(const std::string& displayName) const {
    for (const auto& category : m_Categories)
        if (category && category->DisplayName() == displayName) return category.Get();
    return nullptr;
}

void CraftingMenu::On_CategorySelected(CraftingCategory& selectedCategory) {
    if (m_SpawnedBackground) {
        m_SpawnedBackground->SetActive(true);
        // Tabs may sit under different parents. The highlight has to be a sibling of the tab for
        // the ordering and the copied layout below to fit it.
        m_SpawnedBackground->transform().SetParent(selectedCategory.transform().parent(), false);
        // First among its siblings, so it is drawn behind the tab it marks.
        m_SpawnedBackground->transform().SetAsFirstSibling();
        auto* highlight = m_SpawnedBackground->GetComponent<Engine::RectTransform>();
        const auto* tab = selectedCategory.GetComponent<Engine::RectTransform>();
        if (highlight && tab) highlight->layout = tab->layout;
    }
    if (m_CategoryName) m_CategoryName->text = selectedCategory.DisplayName();
    // Set last, so that listeners find the highlight and title already showing the new tab.
    SelectedCategory.Set(&selectedCategory);
}

} // namespace Emberwild::GUISystem
