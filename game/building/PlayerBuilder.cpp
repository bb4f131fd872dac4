/*
 * Turns the player's equipped item and chosen piece into a preview, and a place action into a paid
 * piece. SetPlayer hooks the handlers to the character's events, and changes to either value
 * rebuild the preview through UpdatePreview. Placing has two paths: for a building tool, Try_Place
 * takes the materials and On_PlaceObject places the piece afterwards, while a held placeable is
 * placed inside the tryer and m_PlacedByTryer makes the listener skip its turn.
 */
#include "game/building/PlayerBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "game/building/BuildingHelpers.h"
#include "game/building/BuildingPiece.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"
#include "game/core/MessageDisplayer.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/SavableItem.h"
#include "game/items/gui/GUIController.h"
#include "game/items/gui/ItemContainer.h"

using namespace Engine;

namespace Emberwild::Building {

void PlayerBuilder::SetPlayer() {
    // Must run before m_Player is replaced, since Unbind needs the old character to remove the
    // listeners from.
    Unbind();
    m_Player = GameController::LocalPlayer;
    PlayerEventHandler* player = m_Player.Get();
    if (!player || !m_BuildingHelpers) return;
    m_BuildingHelpers->Initialize(player->transform());
    player->PlaceObject.SetTryer(BindTo<bool()>(this, &PlayerBuilder::Try_Place));
    player->PlaceObject.AddListener(BindTo<void()>(this, &PlayerBuilder::On_PlaceObject));
    player->RotateObject.SetTryer(BindTo<bool()>(this, &PlayerBuilder::Try_RotateObject));
    player->EquippedItem.AddChangeListener(BindTo<void()>(this, &PlayerBuilder::OnChanged_EquippedItem));
    player->SelectedBuildable.AddChangeListener(BindTo<void()>(this, &PlayerBuilder::OnChanged_SelectedBuildable));
    if (GUISystem::GUIController* screens = GUISystem::GUIController::Instance())
        m_InventoryContainer = screens->GetContainer("Inventory");
    // The character may already hold a tool or placeable, and no change event would announce it.
    UpdatePreview();
}

// The old character's hub may still be alive (a second SetPlayer on the same
// one): its listeners go first, so nothing is registered twice.
void PlayerBuilder::Unbind() {
    PlayerEventHandler* player = m_Player.Get();
    if (!player) return;
    player->PlaceObject.RemoveListener(BindTo<void()>(this, &PlayerBuilder::On_PlaceObject));
    player->EquippedItem.RemoveChangeListener(BindTo<void()>(this, &PlayerBuilder::OnChanged_EquippedItem));
    player->SelectedBuildable.RemoveChangeListener(BindTo<void()>(this, &PlayerBuilder::OnChanged_SelectedBuildable));
    m_Player = nullptr;
}

void PlayerBuilder::OnDestroy() { Unbind(); }

void PlayerBuilder::Update() {
    BuildingHelpers* helpers = m_BuildingHelpers.Get();
    if (!helpers) return;
    // Cleared every frame before the search, so a socket found in the last frame does not linger.
    helpers->SetHasSocket(false);
    if (helpers->PreviewExists()) helpers->LookForSnaps();
    if (helpers->PreviewExists()) helpers->ManagePreview();
}

bool PlayerBuilder::Equipped(const char* property) const {
    const PlayerEventHandler* player = m_Player.Get();
    const std::shared_ptr<SavableItem> item = player ? player->EquippedItem.Get() : nullptr;
    return item && item->HasProperty(property);
}

BuildingPiece* PlayerBuilder::PlaceablePiece(const SavableItem& item) {
    if (!item.ItemData()) return nullptr;
    GameObject* templateObject = Templates::Find("Placement/" + item.ItemData()->WorldObject());
    return templateObject ? templateObject->GetComponent<BuildingPiece>() : nullptr;
}

void PlayerBuilder::OnChanged_EquippedItem() {
    PlayerEventHandler* player = m_Player.Get();
    if (!player) return;
    const std::shared_ptr<SavableItem> item = player->EquippedItem.Get();
    if (item && item->HasProperty(kIsPlaceable)) {
        // Becomes null when the item has no piece template, and UpdatePreview then shows nothing.
        player->SelectedBuildable.Set(PlaceablePiece(*item));
        player->CanShowObjectPreview.Set(true);
    } else if (item && item->HasProperty(kAllowsBuilding)) {
        // Brings back the piece last chosen with a building tool, which a held placeable had
        // replaced in SelectedBuildable.
        player->SelectedBuildable.Set(m_SelectedPiece);
    }
    // Needed for items with neither property too: SelectedBuildable keeps its value, but the
    // preview has to go.
    UpdatePreview();
}

void PlayerBuilder::OnChanged_SelectedBuildable() {
    PlayerEventHandler* player = m_Player.Get();
    if (!player) return;
    // Remembered only while a building tool is held, so the piece of a placeable never overwrites
    // the player's choice.
    if (Equipped(kAllowsBuilding)) m_SelectedPiece = player->SelectedBuildable.Get();
    UpdatePreview();
}

void PlayerBuilder::UpdatePreview() {
    BuildingHelpers* helpers = m_BuildingHelpers.Get();
    const PlayerEventHandler* player = m_Player.Get();
    if (!helpers) return;
    // Clearing comes before the checks, so the old preview disappears even when no new one
    // follows.
    helpers->ClearPreview();
    const Ref<BuildingPiece> selected = player ? player->SelectedBuildable.Get() : nullptr;
    if (!selected || !(Equipped(kAllowsBuilding) || Equipped(kIsPlaceable))) return;
    helpers->SpawnPreview(*selected);
    const BuildingPiece* preview = helpers->CurrentPreviewPiece();
    const auto& renderers = preview->Renderers();
    if (!renderers.empty() && renderers.front() && renderers.front()->sharedMaterial())
        helpers->SetPreviewColor(renderers.front()->sharedMaterial()->color);
}

bool PlayerBuilder::Try_RotateObject() {
    const PlayerEventHandler* player = m_Player.Get();
    if (!player || player->ViewLocked.Get() || !m_BuildingHelpers || !m_BuildingHelpers->PreviewExists()) return false;
    // Adds a quarter turn per use; the sum is not wrapped here, so four uses add 360.
    m_BuildingHelpers->SetRotationOffset(m_BuildingHelpers->RotationOffset() + 90.0f);
    return true;
}

void PlayerBuilder::PlayBuildFeedback() {
    // The sound belongs to the preview's piece, so nothing plays once the preview is gone; the
    // shake happens either way.
    if (BuildingPiece* preview = m_BuildingHelpers->CurrentPreviewPiece())
        preview->BuildAudio().Play(ItemSelectionMethod::RandomlyButExcludeLast, m_AudioSource.Get(), 1.0f);
    m_PlaceShake.Shake(1.0f);
}

bool PlayerBuilder::Try_Place() {
    PlayerEventHandler* player = m_Player.Get();
    BuildingHelpers* helpers = m_BuildingHelpers.Get();
    if (!player || !helpers || !helpers->PreviewExists() || !helpers->PlacementAllowed()) return false;
    // Asked before anything is paid, so a refused request costs neither materials nor the held
    // item.
    if (const std::optional<std::string> refusal = helpers->RequestRefusal()) {
        Log::Warning("[PlayerBuilder] - The piece was not requested: " + *refusal);
        return false;
    }
    if (Equipped(kIsPlaceable)) return PlaceHeldPlaceable(*player);
    if (!HasRequiredItems()) {
        if (MessageDisplayer* display = MessageDisplayer::Instance())
            display->PushMessage(MissingMaterialsText(), {0, 0, 0, 0}, 48);
        return false;
    }
    // Feedback and payment need the preview, which is still there because On_PlaceObject places
    // the piece only after this tryer succeeds.
    PlayBuildFeedback();
    for (const RequiredItem& required : helpers->CurrentPreviewPiece()->RequiredItems())
        m_InventoryContainer->RemoveItems(required.Name(), required.Amount());
    return true;
}

bool PlayerBuilder::PlaceHeldPlaceable(PlayerEventHandler& player) {
    // Placed before the item is used up, because a change of the equipped item runs UpdatePreview,
    // which clears the preview.
    m_BuildingHelpers->PlacePiece();
    m_PlacedByTryer = true;
    PlayBuildFeedback();
    const std::shared_ptr<SavableItem> item = player.EquippedItem.Get();
    // A stack of 3 drops to 2, while the last item is removed from the hand altogether.
    if (item->CurrentInStack() >= 2)
        item->SetCurrentInStack(item->CurrentInStack() - 1);
    else
        player.DestroyEquippedItem.Try();
    return true;
}

void PlayerBuilder::On_PlaceObject() {
    if (m_PlacedByTryer) {
        // Reset at once, so the flag skips a single call and the next tool placement goes through.
        m_PlacedByTryer = false;
        return;
    }
    if (m_BuildingHelpers) m_BuildingHelpers->PlacePiece();
}

bool PlayerBuilder::HasRequiredItems() const {
    const BuildingPiece* preview = m_BuildingHelpers ? m_BuildingHelpers->CurrentPreviewPiece() : nullptr;
    if (!preview || !m_InventoryContainer) return false;
    // A piece without requirements passes, but only when the inventory was found.
    for (const RequiredItem& required : preview->RequiredItems())
        if (m_InventoryContainer->GetItemCount(required.Name()) < required.Amount()) return false;
    return true;
}

std::string PlayerBuilder::MissingMaterialsText() const {
    // Lists the full cost, including materials the player has enough of.
    std::string text = "You don't have all the required materials: \n";
    if (const BuildingPiece* preview = m_BuildingHelpers ? m_BuildingHelpers->CurrentPreviewPiece() : nullptr)
        for (const RequiredItem& required : preview->RequiredItems())
            text += "<color=yellow>" + required.Name() + "</color> x " + std::to_string(required.Amount()) + ", ";
    return text;
}

} // namespace Emberwild::Building
