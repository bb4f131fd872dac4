/*
 * Turns health losses into a visible hit reaction and passes two named animation events on to the
 * creature's settings. The reaction depends on the listener added in Start.
 */
#include "game/ai/brain/AIAnimator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/ai/brain/AISettings.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/EntityEventHandler.h"

namespace Emberwild::AI {

void AIAnimator::Start() {
    if (!m_Animator) m_Animator = GetComponent<Engine::Animator>();
    if (EntityEventHandler* hub = Entity())
        hub->ChangeHealth.AddListener(BindTo<void(const HealthEventData&)>(this, &AIAnimator::OnChangeHealth));
}

void AIAnimator::OnChangeHealth(const HealthEventData& data) {
    // Written as a negation so that a NaN is turned away along with zero and healing.
    if (!m_Animator || !(data.Delta < 0.0f)) return;
    // A loss of 25 gives a weight of 0.25, and 100 or more gives 1. An animator with one layer has
    // no layer 1 to weight.
    if (m_Animator->layerCount() > 1) m_Animator->SetLayerWeight(1, std::min(1.0f, std::fabs(data.Delta) / 100.0f));
    m_Animator->SetTrigger("Get Hit");
}

bool AIAnimator::OnAnimationEvent(const Engine::AnimationEvent& event) {
    AISettings* settings = GetComponentInParent<AISettings>();
    if (!settings) return false;
    if (event.function == "PlayAttackSounds") {
        settings->PlayAttackSounds();
        return true;
    }
    if (event.function == "OnAnimationDamage") {
        settings->OnAnimationDamage();
        return true;
    }
    return false;
}

} // namespace Emberwild::AI
