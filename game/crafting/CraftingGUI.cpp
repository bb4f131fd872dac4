/*
 * Opens and closes the crafting screen and switches the view lock, the buttons and the recipe
 * inspector along with it. The active flag guards both directions, so each opening is undone once,
 * whichever of the close button, an inventory state change or the player's death comes first.
 * Start and SetPlayer register the listeners for the last two; OnDestroy and UnbindPlayer take
 * them off again.
 */
#include "game/crafting/CraftingGUI.h"

#include "engine/core/GameObject.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/InventoryController.h"
#include "game/player/MouseLook.h"

namespace Emberwild::GUISystem {

CraftingGUI* CraftingGUI::Instance() {
    static Engine::Ref<CraftingGUI> instance;
    if (!instance) instance = Engine::GameObject::FindObjectOfType<CraftingGUI>(true);
    return instance.Get();
}

void CraftingGUI::Start() {
    if (InventoryController* inventory = InventoryController::Instance()) {
        inventory->State.AddChangeListener(BindTo<void()>(this, &CraftingGUI::On_InventoryStateChanged));
        // Remembered so that OnDestroy removes the listener only if it was added; without an
        // inventory at start there is none.
        m_ListensToState = true;
    }
}

void CraftingGUI::OnDestroy() {
    UnbindPlayer();
    if (!m_ListensToState) return;
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->State.RemoveChangeListener({this, &CraftingGUI::On_InventoryStateChanged});
}

void CraftingGUI::SetPlayer(PlayerEventHandler* player, MouseLook* look) {
    // The old character's death listener goes before the reference is replaced, otherwise that
    // death would still close the screen. A null player just detaches.
    UnbindPlayer();
    m_Player = player;
    mouseLook = look;
    if (player) player->Death.AddListener(BindTo<void()>(this, &CraftingGUI::On_PlayerDeath));
    if (craftingQueue) craftingQueue->SetPlayer(player);
}

void CraftingGUI::UnbindPlayer() {
    if (m_Player) m_Player->Death.RemoveListener({this, &CraftingGUI::On_PlayerDeath});
    m_Player = nullptr;
}

void CraftingGUI::SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void CraftingGUI::Show() {
    // The inventory closes first: its state change would close this screen.
    InventoryController* inventory = InventoryController::Instance();
    // If this screen is already showing, the state change runs Close at once and clears active, so
    // the code below opens it anew. If it is hidden, that Close returns early.
    if (inventory && !inventory->IsClosed()) inventory->SetState.Try(InventoryState::Closed);
    // A repeated Show must stop here, or it would register the close button's listener a second
    // time.
    if (active) return;
    active = true;
    if (window) window->Open();
    if (mouseLook) mouseLook->lockState = true;
    if (closeButton) {
        closeButton->onClick.AddListener(this, &CraftingGUI::Close);
        closeButton->gameObject().SetActive(true);
    }
    SetShown(controlButtons, false);
    SetShown(donateButtons, true);
    if (recipeInspector) recipeInspector->ShowFirstRecipe();
}

void CraftingGUI::Close() {
    // Inventory changes arrive here even while this screen is hidden. Without this check they
    // would unlock the view and hide the close button the inventory also uses.
    if (!active) return;
    active = false;
    if (window) window->Close(false);
    if (recipeInspector) recipeInspector->Hide();
    if (mouseLook) mouseLook->lockState = false;
    if (closeButton) {
        // The button is shared with the inventory: only this screen's listener goes.
        closeButton->onClick.RemoveListener(this, &CraftingGUI::Close);
        // Show activates the button again, so hiding it here lasts only until the next opening.
        closeButton->gameObject().SetActive(false);
    }
    SetShown(controlButtons, true);
    SetShown(donateButtons, false);
}

void CraftingGUI::On_InventoryStateChanged() { Close(); }

} // namespace Emberwild::GUISystem
