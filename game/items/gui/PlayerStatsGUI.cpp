/*
 * Keeps a text in step with the bound player's Defense by listening for its changes.
 */
#include "game/items/gui/PlayerStatsGUI.h"

#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"

namespace Emberwild::GUISystem {

void PlayerStatsGUI::SetPlayer() {
    // The old listener comes off first, so binding the same player twice does not leave two.
    if (m_Bound) m_Bound->Defense.RemoveChangeListener({this, &PlayerStatsGUI::OnChanged_Defense});
    m_Bound = GameController::LocalPlayer;
    if (!m_Bound) return;
    m_Bound->Defense.AddChangeListener(BindTo<void()>(this, &PlayerStatsGUI::OnChanged_Defense));
    // Draws the present value without waiting for a change.
    OnChanged_Defense();
}

void PlayerStatsGUI::OnDestroy() {
    if (m_Bound) m_Bound->Defense.RemoveChangeListener({this, &PlayerStatsGUI::OnChanged_Defense});
}

void PlayerStatsGUI::OnChanged_Defense() {
    if (m_DefenseText && m_Bound) m_DefenseText->text = std::to_string(m_Bound->Defense.Get()) + "%";
}

} // namespace Emberwild::GUISystem
