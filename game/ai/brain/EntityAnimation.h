#pragma once
// The brain's access to the creature's animator: setting a parameter the
// controller lacks does nothing, so one action list serves every body.
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"

namespace Emberwild::AI {

class AIBrain;

class EntityAnimation {
public:
    void Initialize(AIBrain& brain);
    bool ParameterExists(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ToggleBool(const std::string& name, bool value);
    // False, with an error line, for a parameter the controller lacks.
    bool IsBoolToggled(const std::string& name) const;
    Engine::Animator* Animator() const { return m_Animator.Get(); }

private:
    Engine::Ref<Engine::Animator> m_Animator;
};

} // namespace Emberwild::AI
