/*
 * Passes a category button's press to the menu, which calls ShowPieces back to switch the piece
 * panels.
 */
#include "game/building/gui/BuildingCategory.h"

#include "engine/core/GameObject.h"
#include "game/building/gui/BuildingMenu.h"

namespace Emberwild::GUISystem {

void BuildingCategory::ShowPieces(bool show) {
    if (m_PiecesParent) m_PiecesParent->SetActive(show);
}

void BuildingCategory::OnPressed() {
    if (BuildingMenu) BuildingMenu->SelectCategory(*this);
}

} // namespace Emberwild::GUISystem
