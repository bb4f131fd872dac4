/*
 * Counts an animator integer down once per elapsed state length, starting one full length after
 * the state is entered.
 */
#include "game/player/fp/ReloadLoop.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

namespace Emberwild {

void ReloadLoop::OnStateEnter(Engine::Animator&, const Engine::AnimatorStateInfo& state, int) {
    m_NextReloadTime = Engine::Time::time() + state.length;
}

void ReloadLoop::OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int) {
    if (Engine::Time::time() < m_NextReloadTime) return;
    const int left = animator.GetInteger("Reload Loop Count");
    if (left <= 0) return;
    animator.SetInteger("Reload Loop Count", left - 1);
    // Stepping from the old deadline rather than from now keeps late frames from adding up to
    // drift.
    m_NextReloadTime += state.length;
}

} // namespace Emberwild
