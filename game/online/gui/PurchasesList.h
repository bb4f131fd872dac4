#pragma once
// The shop's offers: one slot per item of the database with a price above
// zero, grouped by item category, made once when the list first runs. Only
// the groups the selected tab covers are shown, scrolled to the top.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/Message.h"
#include "game/items/ItemDatabase.h"
#include "game/online/gui/PurchaseSlot.h"
#include "game/online/gui/PurchasesMenu.h"
#include "game/online/gui/ShopObjectHolder.h"

namespace Emberwild {

class PurchasesList : public Engine::Component {
public:
    Message<> RecipesGenerated;

    // Settings.
    Engine::Ref<PurchasesManager> m_PurchasesManager;
    Engine::Ref<PurchasesMenu> m_PurchasesMenu;
    Engine::Ref<Engine::ScrollRect> m_ListTransform; // the slots go under its content
    Engine::Ref<PurchaseSlot> m_PurchaseTemplate;
    std::shared_ptr<const ItemDatabase> m_Database; // the inventory's when unset

    const std::vector<ShopObjectHolder>& ItemsByCategory() const { return m_ItemsByCategory; }
    // Every slot made, in database order.
    const std::vector<Engine::Ref<PurchaseSlot>>& Slots() const { return m_Slots; }
    PurchaseSlot* FindSlot(const std::string& itemName) const;

    void GenerateRecipes();

    void Start() override;
    void OnDestroy() override;

private:
    void OnChanged_Category();
    void ScrollToTop();

    std::vector<ShopObjectHolder> m_ItemsByCategory;
    std::vector<Engine::Ref<PurchaseSlot>> m_Slots;
    bool m_Generated = false;
};

} // namespace Emberwild
