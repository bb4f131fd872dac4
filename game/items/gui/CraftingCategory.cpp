/*
 * Answers by exact, case-sensitive comparison whether the tab shows a category; an empty list
 * matches none.
 */
#include "game/items/gui/CraftingCategory.h"

#include <algorithm>

namespace Emberwild::GUISystem {

bool CraftingCategory::HasCategory(const std::string& name) const {
    return std::find(m_CorrespondingCategories.begin(), m_CorrespondingCategories.end(), name) !=
           m_CorrespondingCategories.end();
}

} // namespace Emberwild::GUISystem
