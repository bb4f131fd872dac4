/*
 * Drives the coin shop. Open and Close exchange the game controls for the shop window, SelectItem
 * passes a slot to the buy window, and BuyItem checks the offer, spends through the account and
 * delivers once the spend is confirmed. m_Busy lasts from the spend request to its answer, so a
 * second purchase cannot start in between.
 */
#include "game/online/PurchasesManager.h"

#include <algorithm>

#include "engine/ui/RichText.h"
#include "game/core/MessageDisplayer.h"
#include "game/core/MessageManager.h"
#include "game/items/InventoryController.h"
#include "game/items/ItemHolder.h"
#include "game/online/MoneyManager.h"
#include "game/online/PlayFabManager.h"
#include "game/online/gui/BuyWindow.h"
#include "game/online/gui/PurchaseSlot.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/multiplayer/PlayerManager.h"
#include "game/persistence/PlayerSave.h"
#include "game/player/MouseLook.h"

using namespace Engine;

namespace Emberwild {
namespace {

// The character of this moment: a respawn brings a new one.
MouseLook* LocalMouseLook() {
    PlayerEventHandler* hub = GameController::LocalPlayer.Get();
    const PlayerManager* manager = hub ? hub->GetComponent<PlayerManager>() : nullptr;
    return manager ? manager->mouseLook.Get() : nullptr;
}

} // namespace

PurchasesManager* PurchasesManager::Instance() {
    static Ref<PurchasesManager> instance;
    // The reference tests as empty once its object is destroyed, so a shop in a newly loaded scene
    // is searched for again.
    if (!instance) instance = GameObject::FindObjectOfType<PurchasesManager>(true);
    return instance.Get();
}

void PurchasesManager::Open() {
    active = true;
    if (MouseLook* look = LocalMouseLook()) mouseLook = look;
    InventoryController* inventory = InventoryController::Instance();
    // The inventory is closed before this screen takes over the close button they share.
    if (inventory && !inventory->IsClosed()) inventory->SetState.Try(InventoryState::Closed);
    if (window) window->Open();
    if (mouseLook) mouseLook->lockState = true;
    if (controlButtons) controlButtons->SetActive(false);
    if (closeButton) {
        // Removing first keeps a second Open without a Close from registering the listener twice.
        closeButton->onClick.RemoveListener(this, &PurchasesManager::Close);
        closeButton->onClick.AddListener(this, &PurchasesManager::Close);
        closeButton->gameObject().SetActive(true);
    }
}

void PurchasesManager::Close() {
    if (window) window->Close(false);
    if (mouseLook) mouseLook->lockState = false;
    if (controlButtons) controlButtons->SetActive(true);
    if (closeButton) {
        // The button is shared with the inventory: only this screen's listener goes.
        closeButton->onClick.RemoveListener(this, &PurchasesManager::Close);
        closeButton->gameObject().SetActive(false);
    }
    if (m_BuyWindow) m_BuyWindow->Hide();
    active = false;
}

void PurchasesManager::SelectItem(PurchaseSlot& slot) {
    if (m_BuyWindow) m_BuyWindow->Ask(slot);
}

bool PurchasesManager::BuyItem(PurchaseSlot& slot) { return BuyItem(slot.Result); }

int PurchasesManager::Fits(const ItemData& item, int count) {
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory) return 0;
    int room = 0;
    // An empty holder offers a full stack, a holder with the same item what is left of its stack.
    // With stacks of 10, one empty holder and one holding 7 give 13; asked for 5, the result is 5.
    // An overfull stack counts as no room, not as negative room.
    for (const ItemHolderPtr& holder : inventory->InventoryHolders()) {
        if (!holder->HasItem())
            room += item.StackSize();
        else if (holder->CurrentItem()->ItemData()->Id() == item.Id())
            room += std::max(0, item.StackSize() - holder->CurrentItem()->CurrentInStack());
        if (room >= count) return count;
    }
    return room;
}

bool PurchasesManager::BuyItem(const ItemDataPtr& item) {
    const Purchase* offer = item ? item->Purchase() : nullptr;
    if (!offer || offer->Price() <= 0 || m_Busy) return false;
    const int price = offer->Price();
    // A failed check starts the red flash on the balance. Without a money display the backend
    // alone judges the balance.
    if (moneyManager && !moneyManager->CheckMoney(price)) return false;
    PlayFabManager* account = PlayFabManager::Instance;
    if (!account || !account->IsLoggedIn) {
        MessageManager::Show("ERROR", kNoConnection);
        return false;
    }
    // An amount of 1 or less sells a single item.
    const int count = offer->Amount() < 2 ? 1 : offer->Amount();
    if (Fits(*item, count) == 0) {
        MessageManager::Show("ERROR", kInventoryFull);
        return false;
    }
    // Set before the spend, because SpendCurrency may call back before it returns, and the
    // callback has to be the last to write the flag.
    m_Busy = true;
    // The callback holds a reference instead of a bare `this`, so it can tell whether the shop
    // still exists when the answer comes.
    Ref<PurchasesManager> self = this;
    account->SpendCurrency(price, [self, item, count](bool spent, int) {
        if (!self) return; // the shop went with its scene; the backend has the coins and the balance follows
        self->m_Busy = false;
        if (spent) {
            self->Deliver(item, count);
            // Saved after the delivery, so that the bought items are part of the save.
            if (self->playerSave) self->playerSave->SavePlayer();
            return;
        }
        MessageManager::Show("ERROR", kRefused);
        if (PlayFabManager::Instance) PlayFabManager::Instance->RefreshCurrency();
    });
    return true;
}

void PurchasesManager::Deliver(const ItemDataPtr& item, int count) {
    // Receives the number of items really placed, which the notice reports: if 5 were bought and 3
    // fitted, it says x 3.
    int added = 0;
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->AddItemToCollection(item->Id(), count, "Inventory", added);
    const std::string yellow = "#" + RichText::ToHex(Color{1.0f, 0.92156863f, 0.015686275f, 1.0f});
    if (MessageDisplayer* notices = MessageDisplayer::Instance())
        notices->PushMessage("Gathered <color=" + yellow + ">" + item->Name() + "</color> x " + std::to_string(added),
                             Color::White(), 16);
}

} // namespace Emberwild
