#pragma once
// A piece button of the building screen: it selects its piece template for
// placement. Not the building component of the same name: this is the button.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/building/BuildingPiece.h"

namespace Emberwild::GUISystem {

class BuildingMenu;

class BuildingPiece : public Engine::Component {
public:
    Engine::Ref<GUISystem::BuildingMenu> BuildingMenu;
    std::string m_PieceName;
    Engine::Ref<Building::BuildingPiece> m_BuildableObject; // a piece template

    const std::string& PieceName() const { return m_PieceName; }
    Building::BuildingPiece* BuildableObject() const { return m_BuildableObject.Get(); }
    // The button's press.
    void OnPressed();
};

} // namespace Emberwild::GUISystem
