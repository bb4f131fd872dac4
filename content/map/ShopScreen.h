#pragma once
// The shop on the inventory screen's canvas: a "Shop" button shown with the
// open inventory, the shop window with its coin balance, category tabs and
// offers, and the box that asks before a purchase.
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
}

namespace Emberwild {
class PurchasesManager;
}

namespace Emberwild::Content {

struct InventoryScreen;

struct ShopScreen {
    Engine::Ref<PurchasesManager> Manager;
    Engine::Ref<Engine::GameObject> ShopButton; // the inventory's donate button
};

// Before the inventory's controller, which takes the shop button.
ShopScreen BuildShopScreen(const InventoryScreen& inventory);

} // namespace Emberwild::Content
