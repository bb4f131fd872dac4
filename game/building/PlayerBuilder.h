#pragma once
// The local player's side of building: the tryer of PlaceObject and
// RotateObject, the costs and the item rules (a building tool previews the
// piece chosen on the building screen, a held placeable previews itself).
// Sits beside BuildingHelpers on the map's "Building" object and is bound to
// each new character by SetPlayer.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/building/BuildingHelpers.h"
#include "game/building/BuildingPiece.h"
#include "game/player/GenericShake.h"

namespace Emberwild {
class PlayerEventHandler;
class SavableItem;
namespace GUISystem {
class ItemContainer;
}
} // namespace Emberwild

namespace Emberwild::Building {

class PlayerBuilder : public Engine::Component {
public:
    static constexpr const char* kAllowsBuilding = "Allows Building";
    static constexpr const char* kIsPlaceable = "Is Placeable";

    Engine::Ref<BuildingHelpers> m_BuildingHelpers;
    Engine::Ref<Engine::AudioSource> m_AudioSource;
    GenericShake m_PlaceShake;

    Building::BuildingHelpers* Helpers() const { return m_BuildingHelpers.Get(); }
    BuildingPiece* SelectedPiece() const { return m_SelectedPiece.Get(); }

    // Binds GameController::LocalPlayer; a second call moves the binding.
    void SetPlayer();
    bool Try_Place();
    bool Try_RotateObject();
    bool HasRequiredItems() const;
    // The missing-materials notice for the preview's piece.
    std::string MissingMaterialsText() const;
    // The piece template a placeable item puts down, or null.
    static BuildingPiece* PlaceablePiece(const SavableItem& item);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnChanged_EquippedItem();
    void OnChanged_SelectedBuildable();
    void On_PlaceObject();
    void UpdatePreview();
    void Unbind();
    bool Equipped(const char* property) const;
    void PlayBuildFeedback();
    bool PlaceHeldPlaceable(PlayerEventHandler& player);

    Engine::Ref<PlayerEventHandler> m_Player;
    Engine::Ref<GUISystem::ItemContainer> m_InventoryContainer;
    Engine::Ref<BuildingPiece> m_SelectedPiece;
    bool m_PlacedByTryer = false; // the placeable path placed already: the listener must not
};

} // namespace Emberwild::Building
