#pragma once
// On the body animator's weapon-changing state: entering it shows the model
// of the weapon now in hand, so the switch keeps time with the animation.
#include "engine/animation/StateMachineBehaviour.h"

namespace Emberwild {

class WeaponChanging : public Engine::StateBehaviour<WeaponChanging> {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& info, int layer) override;
};

} // namespace Emberwild
