#pragma once
// The scrolling list of recipes: one slot per craftable item of the
// database, grouped by item category, made once when the list first runs.
// Only the groups the selected tab names are shown.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/Message.h"
#include "game/items/ItemDatabase.h"
#include "game/items/gui/CraftingMenu.h"
#include "game/items/gui/ObjectHolder.h"
#include "game/items/gui/RecipeSlot.h"

namespace Emberwild::GUISystem {

class CraftingList : public Engine::Component {
public:
    Message<> RecipesGenerated;

    // Settings.
    Engine::Ref<CraftingMenu> m_CraftingMenu;
    Engine::Ref<Engine::ScrollRect> m_ListTransform; // the slots go under its content
    Engine::Ref<RecipeSlot> m_RecipeTemplate;
    std::shared_ptr<const ItemDatabase> m_Database; // the inventory's when unset

    const std::vector<ObjectHolder>& RecipesByCategory() const { return m_RecipesByCategory; }
    // Every slot made, in database order.
    const std::vector<Engine::Ref<RecipeSlot>>& Slots() const { return m_Slots; }
    // The shown slots, in list order.
    std::vector<RecipeSlot*> ShownSlots() const;
    RecipeSlot* FindSlot(const std::string& itemName) const;

    void GenerateRecipes();

    void Start() override;
    void OnDestroy() override;

private:
    void On_CategoryChanged();

    std::vector<ObjectHolder> m_RecipesByCategory;
    std::vector<Engine::Ref<RecipeSlot>> m_Slots;
    bool m_Generated = false;
};

} // namespace Emberwild::GUISystem
