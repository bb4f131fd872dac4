/*
 * Runs the building screen through the tryers of the player's SelectBuildable activity: the start
 * tryer checks the conditions and opens the window, the stop tryer closes it and brings back the
 * on-screen controls. SetPlayer has to run first, since it registers those tryers and the
 * listeners for death, the close button and the inventory. The close button, a chosen piece and an
 * opening inventory ask the activity to stop, and the screen changes inside the tryer. A forced
 * stop asks no tryer, so the death handler resets the screen itself.
 */
#include "game/building/gui/BuildingMenu.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/building/gui/BuildingCategory.h"
#include "game/building/gui/BuildingPiece.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/InventoryController.h"
#include "game/items/SavableItem.h"
#include "game/items/gui/Window.h"

using namespace Engine;

namespace Emberwild::GUISystem {

void BuildingMenu::SetPlayer() {
    if (m_Player && m_Player == GameController::LocalPlayer) return; // bound already: tryers cannot be removed
    Unbind();
    m_Player = GameController::LocalPlayer;
    PlayerEventHandler* player = m_Player.Get();
    if (!player) return;
    player->SelectBuildable.AddStartTryer(BindTo<bool()>(this, &BuildingMenu::TryStart_SelectBuildable));
    player->SelectBuildable.AddStopTryer(BindTo<bool()>(this, &BuildingMenu::TryStop_SelectBuildable));
    player->Death.AddListener(BindTo<void()>(this, &BuildingMenu::On_Death));
    // Once for the menu's life: a listener per opening would close it once per opening.
    if (CloseButton && !m_CloseListenerAdded) {
        CloseButton->onClick.AddListener(this, &BuildingMenu::On_CloseButton);
        m_CloseListenerAdded = true;
    }
    InventoryController* inventory = InventoryController::Instance();
    if (inventory && !m_InventoryListenerAdded) {
        inventory->State.AddChangeListener(BindTo<void()>(this, &BuildingMenu::OnChanged_InventoryState));
        m_InventoryListenerAdded = true;
    }
}

void BuildingMenu::Unbind() {
    // Removal is given a newly built delegate, so it has to name the same object and method as the
    // one added in SetPlayer.
    if (PlayerEventHandler* old = m_Player.Get())
        old->Death.RemoveListener(BindTo<void()>(this, &BuildingMenu::On_Death));
    m_Player = nullptr;
}

void BuildingMenu::OnDestroy() {
    Unbind();
    // The inventory listener is not tied to one player: it survives a rebinding and is removed
    // here rather than in Unbind.
    if (InventoryController* inventory = InventoryController::Instance(); inventory && m_InventoryListenerAdded)
        inventory->State.RemoveChangeListener(BindTo<void()>(this, &BuildingMenu::OnChanged_InventoryState));
}

void BuildingMenu::Show(const Ref<GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

bool BuildingMenu::TryStart_SelectBuildable() {
    const PlayerEventHandler* player = m_Player.Get();
    const InventoryController* inventory = InventoryController::Instance();
    // A missing inventory controller counts as closed, while a missing player refuses the start.
    if (!player || (inventory && !inventory->IsClosed())) return false;
    const std::shared_ptr<SavableItem> item = player->EquippedItem.Get();
    if (!item || !item->HasProperty("Allows Building")) return false;
    // Both refusals come before this point, so a start refused here leaves the screen as it was.
    Show(ControlButtons, false);
    Show(BuildButtons, false);
    Show(Hotbar, false);
    if (CloseButton) CloseButton->gameObject().SetActive(true);
    if (m_Window) m_Window->Open();
    return true;
}

bool BuildingMenu::TryStop_SelectBuildable() {
    if (m_Window) m_Window->Close(false);
    if (CloseButton) CloseButton->gameObject().SetActive(false);
    const PlayerEventHandler* player = m_Player.Get();
    // After a piece was chosen the build buttons replace the normal controls and the hotbar; in
    // other cases, or with no player, those two come back.
    if (!player || !player->CanShowObjectPreview.Get()) {
        Show(ControlButtons, true);
        Show(Hotbar, true);
    } else {
        Show(BuildButtons, true);
    }
    return true;
}

void BuildingMenu::On_CloseButton() {
    if (PlayerEventHandler* player = m_Player.Get()) player->SelectBuildable.TryStop();
}

void BuildingMenu::SelectCategory(BuildingCategory& category) {
    // The old panel is hidden before the new one is shown, so choosing the same category again
    // leaves its panel visible. Category 0 shows no panel.
    if (m_SelectedCategory) m_SelectedCategory->ShowPieces(false);
    m_SelectedCategory = &category;
    if (category.CategoryIndex > 0) category.ShowPieces(true);
    m_CategoryIndex = category.CategoryIndex;
    // The negative angle goes clockwise from the top of the ring. With the default spacing of 72
    // and distance of 211.7, index 1 turns by -72 degrees and puts the highlight at about (201.3,
    // 65.4); index 0 stays at (0, 211.7).
    const Quaternion turn = Quaternion::Euler(0.0f, 0.0f, -m_Spacing * static_cast<float>(m_CategoryIndex));
    if (m_SelectionHighlight) {
        const Vector3 at = turn * Vector3::Up() * m_Distance;
        m_SelectionHighlight->SetAnchoredPosition({at.x, at.y});
        m_SelectionHighlight->transform().SetLocalRotation(turn);
    }
    m_RefreshAudio.Play2D(ItemSelectionMethod::RandomlyButExcludeLast);
    if (m_CategoryName) m_CategoryName->text = category.CategoryName();
}

void BuildingMenu::SelectPiece(BuildingPiece& piece) {
    PlayerEventHandler* player = m_Player.Get();
    if (!player) return;
    player->SelectedBuildable.Set(piece.m_BuildableObject);
    // Set before TryStop, because the stop tryer reads this value to decide which buttons to show.
    player->CanShowObjectPreview.Set(true);
    player->SelectBuildable.TryStop();
}

// Once the inventory opens the menu must go: a refused stop is forced, never repeated for ever.
void BuildingMenu::OnChanged_InventoryState() {
    const InventoryController* inventory = InventoryController::Instance();
    PlayerEventHandler* player = m_Player.Get();
    if (!player || !inventory || inventory->IsClosed() || !player->SelectBuildable.Active()) return;
    if (!player->SelectBuildable.TryStop()) player->SelectBuildable.ForceStop();
}

void BuildingMenu::On_Death() {
    PlayerEventHandler* player = m_Player.Get();
    // ForceStop skips TryStop_SelectBuildable, so the lines below close the window and restore the
    // controls by hand. They also run when the menu was not open, which clears build buttons left
    // by an earlier choice.
    if (player && player->SelectBuildable.Active()) player->SelectBuildable.ForceStop();
    if (m_Window) m_Window->Close(true);
    if (CloseButton) CloseButton->gameObject().SetActive(false);
    Show(BuildButtons, false);
    Show(ControlButtons, true);
    Show(Hotbar, true);
}

} // namespace Emberwild::GUISystem
