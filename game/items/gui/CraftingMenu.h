#pragma once
// The tab row of the crafting screen: the tabs are its children; the
// selected one has the highlight behind it and its name in the title.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/Value.h"
#include "game/items/gui/CraftingCategory.h"

namespace Emberwild::GUISystem {

class CraftingMenu : public Engine::Component {
public:
    Value<Engine::Ref<CraftingCategory>> SelectedCategory{nullptr};

    // Settings.
    Engine::Ref<CraftingCategory> m_FirstSelected;
    Engine::Ref<Engine::GameObject> m_SelectionHighlight; // template of the highlight
    Engine::Ref<Engine::Text> m_CategoryName;

    const std::vector<Engine::Ref<CraftingCategory>>& Categories() const { return m_Categories; }
    CraftingCategory* FindCategory(const std::string& displayName) const;
    Engine::GameObject* Highlight() const { return m_SpawnedBackground.Get(); }

    void On_CategorySelected(CraftingCategory& selectedCategory);

    void Awake() override;
    void Start() override;

private:
    std::vector<Engine::Ref<CraftingCategory>> m_Categories;
    Engine::Ref<Engine::GameObject> m_SpawnedBackground;
};

} // namespace Emberwild::GUISystem
