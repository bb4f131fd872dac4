/*
 * Shows or hides the wear bar and sets its fill and colour from one clamped value.
 */
#include "game/items/gui/DurabilityBar.h"

#include "base/math/Mathf.h"

namespace Emberwild::GUISystem {

void DurabilityBar::SetActive(bool active) {
    m_Active = active;
    // The bar's own object is switched only when there is no background.
    if (m_Background)
        m_Background->SetActive(active);
    else if (m_Bar)
        m_Bar->gameObject().SetActive(active);
}

void DurabilityBar::SetFillAmount(float durability) {
    m_Durability = Engine::Mathf::Clamp01(durability);
    if (!m_Bar) return;
    m_Bar->SetFillAmount(m_Durability);
    m_Bar->color = m_ColorGradient.Evaluate(m_Durability);
}

} // namespace Emberwild::GUISystem
