#pragma once
// One offer of the shop: the item's name (with "xN" when a purchase gives
// several), its icon and its price. Pressing it asks for confirmation.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/items/ItemDatabase.h"

namespace Emberwild {

class PurchasesManager;

class PurchaseSlot : public Engine::Selectable, public Engine::IPointerClickHandler {
public:
    ItemDataPtr Result;

    // Settings.
    Engine::Ref<Engine::Text> m_PurchaseName;
    Engine::Ref<Engine::Image> m_IconHolder;
    Engine::Ref<Engine::Text> m_PriceHolder;

    std::string m_ItemName;
    int m_ItemPrice = 0;
    int m_ItemAmount = 0;
    Engine::Ref<PurchasesManager> purchasesManager;

    // The shown name: the display name (else the name) and " xN" in white for N >= 2.
    static std::string NameFor(const ItemData& item);
    static std::string PriceText(int price);

    void ShowPurchaseItem(PurchasesManager* manager, const ItemDataPtr& item);
    void Select();

    void OnPointerClick(Engine::PointerEventData& data) override {
        if (data.button == 0 && IsInteractable()) Select();
    }
};

} // namespace Emberwild
