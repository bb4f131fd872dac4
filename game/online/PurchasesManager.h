#pragma once
// Buys items for coins. The backend decides: a purchase first checks the
// known balance and that the inventory has room, then asks the account to
// spend (the shop is busy meanwhile) and adds the items only once the spend
// is confirmed. A refused spend gives nothing and refreshes the balance;
// without a login nothing can be bought. The full price is paid even when
// only part of the amount fits.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/items/ItemDatabase.h"
#include "game/items/gui/Window.h"

namespace Emberwild {

class BuyWindow;
class MoneyManager;
class MouseLook;
class PlayerSave;
class PurchaseSlot;
class PurchasesList;
class PurchasesMenu;

class PurchasesManager : public Engine::Component {
public:
    static constexpr const char* kNoConnection = "No connection. Please try again when online.";
    static constexpr const char* kInventoryFull = "Inventory is full!";
    static constexpr const char* kRefused = "The purchase was not accepted. Your balance has been refreshed.";

    Engine::Ref<GUISystem::Window> window;
    Engine::Ref<MoneyManager> moneyManager;
    Engine::Ref<PurchasesList> m_PurchasesList;
    Engine::Ref<PurchasesMenu> m_PurchasesMenu;
    Engine::Ref<BuyWindow> m_BuyWindow;
    Engine::Ref<PlayerSave> playerSave;
    Engine::Ref<MouseLook> mouseLook; // the local character's, looked up each time the shop opens
    Engine::Ref<Engine::GameObject> controlButtons;
    Engine::Ref<Engine::Button> closeButton; // shared with the inventory
    bool active = false;

    // The scene's shop, found on first use and kept.
    static PurchasesManager* Instance();

    // While open, the view ignores the look input and the game controls hide.
    void Open();
    void Close();
    void SelectItem(PurchaseSlot& slot);
    bool BuyItem(PurchaseSlot& slot);

    // False when nothing was started (not sold, busy, too few coins, no
    // login, no room); the items arrive with the backend's confirmation.
    bool BuyItem(const ItemDataPtr& item);
    bool busy() const { return m_Busy; }

    // How many of `count` items of `item` the inventory takes now.
    static int Fits(const ItemData& item, int count);

private:
    void Deliver(const ItemDataPtr& item, int count);
    bool m_Busy = false;
};

} // namespace Emberwild
