#pragma once
// On a looping reload state: each time the loop comes round, one round of
// "Reload Loop Count" is done, until none are left.
#include "engine/animation/StateMachineBehaviour.h"

namespace Emberwild {

class ReloadLoop : public Engine::StateBehaviour<ReloadLoop> {
public:
    float m_NextReloadTime = 0.0f;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
};

} // namespace Emberwild
