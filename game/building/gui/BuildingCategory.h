#pragma once
// One category button of the building ring: its place on the ring, its name
// and the panel of its piece buttons.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Emberwild::GUISystem {

class BuildingMenu;

class BuildingCategory : public Engine::Component {
public:
    Engine::Ref<GUISystem::BuildingMenu> BuildingMenu;
    int CategoryIndex = 0; // position on the ring
    std::string m_CategoryName;
    Engine::Ref<Engine::GameObject> m_PiecesParent; // may be none

    const std::string& CategoryName() const { return m_CategoryName; }
    void ShowPieces(bool show);
    // The button's press.
    void OnPressed();
};

} // namespace Emberwild::GUISystem
