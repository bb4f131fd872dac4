/*
 * Sets the animator's Run flag when the hub's Run activity starts and clears it when that stops;
 * the animator is checked at each event, so it may be missing.
 */
#include "game/player/CameraAnimator.h"

#include "engine/animation/Animator.h"
#include "game/core/ComponentDelegate.h"
#include "game/core/PlayerEventHandler.h"

namespace Emberwild {

void CameraAnimator::Start() {
    PlayerEventHandler* hub = Player();
    if (!hub) return;
    hub->Run.AddStartListener(BindTo<void()>(this, 1, [this] {
        if (m_Animator) m_Animator->SetBool("Run", true);
    }));
    hub->Run.AddStopListener(BindTo<void()>(this, 2, [this] {
        if (m_Animator) m_Animator->SetBool("Run", false);
    }));
}

} // namespace Emberwild
