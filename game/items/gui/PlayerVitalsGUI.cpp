/*
 * Redraws four bars from one player's values. The same listener sits on all four, so a change in
 * one refills them all, and it is taken off the old player before a new one is bound.
 */
#include "game/items/gui/PlayerVitalsGUI.h"

#include "game/core/ComponentDelegate.h"
#include "game/core/GameController.h"

namespace Emberwild::GUISystem {
namespace {

void Fill(const Engine::Ref<Engine::Image>& bar, float value) {
    // Values are read on a 0 to 100 scale: 45 fills 0.45 of the bar.
    if (bar) bar->SetFillAmount(value / 100.0f);
}

} // namespace

void PlayerVitalsGUI::SetPlayer() {
    // Has to run before m_Bound is overwritten, because Unbind finds the old player through it.
    Unbind();
    m_Bound = GameController::LocalPlayer;
    PlayerEventHandler* hub = m_Bound.Get();
    if (!hub) return;
    const auto listener = BindTo<void()>(this, &PlayerVitalsGUI::Redraw);
    for (Value<float>* value : {&hub->Health, &hub->Stamina, &hub->Thirst, &hub->Hunger})
        value->AddChangeListener(listener);
    Redraw();
}

void PlayerVitalsGUI::Unbind() {
    PlayerEventHandler* hub = m_Bound.Get();
    if (!hub) return;
    for (Value<float>* value : {&hub->Health, &hub->Stamina, &hub->Thirst, &hub->Hunger})
        value->RemoveChangeListener({this, &PlayerVitalsGUI::Redraw});
    m_Bound = nullptr;
}

void PlayerVitalsGUI::OnDestroy() { Unbind(); }

void PlayerVitalsGUI::Redraw() {
    const PlayerEventHandler* hub = m_Bound.Get();
    if (!hub) return;
    Fill(m_HealthBar, hub->Health.Get());
    Fill(m_StaminaBar, hub->Stamina.Get());
    Fill(m_ThirstBar, hub->Thirst.Get());
    Fill(m_HungerBar, hub->Hunger.Get());
}

} // namespace Emberwild::GUISystem
