/*
 * Hands a piece button's press to the menu, which selects its template for placement.
 */
#include "game/building/gui/BuildingPiece.h"

#include "game/building/BuildingPiece.h"
#include "game/building/gui/BuildingMenu.h"

namespace Emberwild::GUISystem {

void BuildingPiece::OnPressed() {
    if (BuildingMenu) BuildingMenu->SelectPiece(*this);
}

} // namespace Emberwild::GUISystem
