#pragma once
// Sits next to a creature's animator on every device: a hit shows as the
// "Get Hit" trigger on layer 1, weighted by its size, and the attack's
// animation events reach the creature's settings.
#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Ref.h"
#include "game/core/EntityBehaviour.h"
#include "game/core/HealthEventData.h"

namespace Emberwild::AI {

class AIAnimator : public EntityBehaviour, public Engine::AnimationEventReceiver {
public:
    Engine::Ref<Engine::Animator> m_Animator;

    bool OnAnimationEvent(const Engine::AnimationEvent& event) override;

protected:
    void Start() override;

private:
    void OnChangeHealth(const HealthEventData& data);
};

} // namespace Emberwild::AI
