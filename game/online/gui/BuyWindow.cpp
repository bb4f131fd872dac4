#include "game/online/gui/BuyWindow.h"

#include "engine/core/GameObject.h"
#include "game/online/PurchasesManager.h"
#include "game/online/gui/PurchaseSlot.h"

namespace Emberwild {

bool BuyWindow::asking() const { return message && message->activeSelf(); }

void BuyWindow::Ask(PurchaseSlot& slot) {
    if (description) description->text = "Do you really want to buy \"" + slot.m_ItemName + "\"?";
    inspectedSlot = &slot;
    if (message) message->SetActive(true);
}

void BuyWindow::Buy() {
    // The slot may have gone with its list since the question was asked.
    if (purchasesManager && inspectedSlot) purchasesManager->BuyItem(*inspectedSlot);
    inspectedSlot = nullptr;
    if (message) message->SetActive(false);
}

void BuyWindow::Hide() {
    if (description) description->text = std::string(1, '-'); // (g++ 12 warns falsely on assigning the literal)
    inspectedSlot = nullptr;
    if (message) message->SetActive(false);
}

} // namespace Emberwild
