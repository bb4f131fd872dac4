#pragma once
// The building screen: a ring of category buttons ("Category <name>") with a
// highlight, the category's name in the middle, each category's row of piece
// buttons ("Piece <piece name>", with the item's icon and the cost) and the
// close button ("BuildingClose"). Built from the registered building
// templates; the HUD's control groups are given by the caller.
#include "engine/core/GameObject.h"

namespace Emberwild::GUISystem {
class BuildingMenu;
}

namespace Emberwild::Content {

struct BuildingMenuScreenSettings {
    Engine::GameObject* ControlButtons = nullptr; // the normal on-screen controls
    Engine::GameObject* BuildButtons = nullptr;   // place, rotate, exit
    Engine::GameObject* Hotbar = nullptr;
    int SortingOrder = 12; // over the game screen, under the inventory's
};

class BuildingMenuScreen {
public:
    static GUISystem::BuildingMenu* Build(const BuildingMenuScreenSettings& settings);
};

} // namespace Emberwild::Content
