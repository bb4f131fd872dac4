/*
 * Turns a database item into the name, icon and price of one shop slot, and on a press hands the
 * slot itself to the purchases manager.
 */
#include "game/online/gui/PurchaseSlot.h"

#include "game/online/PurchasesManager.h"

namespace Emberwild {

// An item named Wood sold by 5 reads "Wood x5" with the "x5" in white; without purchase data the
// amount counts as 1.
std::string PurchaseSlot::NameFor(const ItemData& item) {
    std::string name = item.DisplayName().empty() ? item.Name() : item.DisplayName();
    const int amount = item.Purchase() ? item.Purchase()->Amount() : 1;
    if (amount >= 2) name += " <color=#ffffffff>x" + std::to_string(amount) + "</color>";
    return name;
}

std::string PurchaseSlot::PriceText(int price) { return std::to_string(price) + " <color=#85BB65>$</color>"; }

void PurchaseSlot::ShowPurchaseItem(PurchasesManager* manager, const ItemDataPtr& item) {
    // Stored before the null check, so a null item clears it and FindSlot passes the slot over.
    Result = item;
    purchasesManager = manager;
    if (!item) return;
    m_ItemName = NameFor(*item);
    m_ItemPrice = item->Purchase() ? item->Purchase()->Price() : 0;
    m_ItemAmount = item->Purchase() ? item->Purchase()->Amount() : 1;
    if (m_PurchaseName) m_PurchaseName->text = m_ItemName;
    if (m_IconHolder) m_IconHolder->sprite = item->Icon();
    if (m_PriceHolder) m_PriceHolder->text = PriceText(m_ItemPrice);
}

void PurchaseSlot::Select() {
    if (purchasesManager) purchasesManager->SelectItem(*this);
}

} // namespace Emberwild
