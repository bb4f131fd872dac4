/*
 * Looks up the creature's animator once and guards each parameter access with ParameterExists,
 * which is also false while there is no animator. Until Initialize has found one, the setters do
 * nothing and IsBoolToggled logs an error and returns false.
 */
#include "game/ai/brain/EntityAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ai/brain/AIBrain.h"

namespace Emberwild::AI {

void EntityAnimation::Initialize(AIBrain& brain) { m_Animator = brain.GetComponentInChildren<Engine::Animator>(true); }

bool EntityAnimation::ParameterExists(const std::string& name) const {
    return m_Animator && m_Animator->HasParameter(name);
}

void EntityAnimation::SetTrigger(const std::string& name) {
    if (ParameterExists(name)) m_Animator->SetTrigger(name);
}

void EntityAnimation::ToggleBool(const std::string& name, bool value) {
    if (ParameterExists(name)) m_Animator->SetBool(name, value);
}

bool EntityAnimation::IsBoolToggled(const std::string& name) const {
    if (!ParameterExists(name)) {
        Engine::Log::Error("Parameter with name " + name + " does not exist.");
        return false;
    }
    return m_Animator->GetBool(name);
}

} // namespace Emberwild::AI
