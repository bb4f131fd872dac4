/*
 * Keeps the current values of an animator's parameters and answers the conditions that transitions
 * place on them. The constructor copies types and defaults from the controller into one array with
 * a name-to-slot index; after that, slots are neither added nor removed. Setters and getters go
 * through Find, which checks name and type, while Holds and ConsumeTriggers look names up
 * themselves and log nothing. A trigger uses the same flag as a bool and stays set until
 * ResetTrigger or ConsumeTriggers clears it.
 */
#include "engine/animation/AnimatorParameters.h"

#include "engine/core/Log.h"
#include "base/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AnimatorParameters::AnimatorParameters(const AnimatorController& controller) {
    for (const auto& p : controller.parameters) {
        if (m_Index.count(p.name)) continue; // Validate() reports duplicates; the first one wins
        // The size is read before the push, so it is the slot the new value will get: with two
        // values stored, the third name maps to 2.
        m_Index[p.name] = m_Values.size();
        m_Values.push_back({p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }
}

bool AnimatorParameters::Has(const std::string& name, AnimatorParameterType type) const {
    auto it = m_Index.find(name);
    return it != m_Index.end() && m_Values[it->second].type == type;
}

// Both failures share m_Warned, so a name logs once in total, even if it is later asked for with
// another wrong type. The returned pointer stays valid because m_Values does not grow after
// construction.
const AnimatorParameters::Value* AnimatorParameters::Find(const std::string& name, AnimatorParameterType type,
                                                          bool orTrigger) const {
    auto it = m_Index.find(name);
    if (it == m_Index.end()) {
        if (m_Warned.insert(name).second) Log::Warning("Animator: parameter '" + name + "' does not exist");
        return nullptr;
    }
    const Value& v = m_Values[it->second];
    if (v.type != type && !(orTrigger && v.type == AnimatorParameterType::Trigger)) {
        if (m_Warned.insert(name).second) Log::Warning("Animator: parameter '" + name + "' has another type");
        return nullptr;
    }
    return &v;
}

// Runs the const lookup and removes the const that this call added itself; the object is not const
// here.
AnimatorParameters::Value* AnimatorParameters::Find(const std::string& name, AnimatorParameterType type,
                                                    bool orTrigger) {
    return const_cast<Value*>(static_cast<const AnimatorParameters*>(this)->Find(name, type, orTrigger));
}

// A direct set also stops the damping spring, so a later damped call starts from rest instead of
// carrying on an older motion. NaN or infinity is stored as 0.
void AnimatorParameters::SetFloat(const std::string& name, float value) {
    if (Value* v = Find(name, AnimatorParameterType::Float)) {
        v->f = std::isfinite(value) ? value : 0.0f;
        v->velocity = 0.0f;
    }
}

void AnimatorParameters::SetFloat(const std::string& name, float target, float dampTime, float deltaTime) {
    Value* v = Find(name, AnimatorParameterType::Float);
    if (!v || !std::isfinite(target)) return;
    // The negated test also catches a NaN damp time, which then jumps to the target like zero or a
    // negative one.
    if (!(dampTime > 0.0f)) {
        v->f = target;
        v->velocity = 0.0f;
        return;
    }
    v->f = Mathf::SmoothDamp(v->f, target, v->velocity, dampTime, std::max(0.0f, deltaTime));
}

void AnimatorParameters::SetInteger(const std::string& name, int value) {
    if (Value* v = Find(name, AnimatorParameterType::Int)) v->i = value;
}

void AnimatorParameters::SetBool(const std::string& name, bool value) {
    if (Value* v = Find(name, AnimatorParameterType::Bool)) v->b = value;
}

// Only a flag is kept, so setting a trigger twice before it is used counts once.
void AnimatorParameters::SetTrigger(const std::string& name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger)) v->b = true;
}

void AnimatorParameters::ResetTrigger(const std::string& name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger)) v->b = false;
}

float AnimatorParameters::GetFloat(const std::string& name) const {
    const Value* v = Find(name, AnimatorParameterType::Float);
    return v ? v->f : 0.0f;
}

int AnimatorParameters::GetInteger(const std::string& name) const {
    const Value* v = Find(name, AnimatorParameterType::Int);
    return v ? v->i : 0;
}

bool AnimatorParameters::GetBool(const std::string& name) const {
    const Value* v = Find(name, AnimatorParameterType::Bool, true);
    return v && v->b;
}

// An unknown parameter fails every mode, even IfNot and NotEqual, so such a transition does not
// fire. The modes do not check the parameter type.
bool AnimatorParameters::Holds(const AnimatorCondition& c) const {
    auto it = m_Index.find(c.parameter);
    if (it == m_Index.end()) return false;
    const Value& v = m_Values[it->second];
    float number = v.type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
    switch (c.mode) {
    case AnimatorConditionMode::If: return v.b;
    case AnimatorConditionMode::IfNot: return !v.b;
    case AnimatorConditionMode::Greater: return number > c.threshold;
    case AnimatorConditionMode::Less: return number < c.threshold;
    // The threshold is authored as a float and rounded to the nearest integer: 2.6 compares as 3.
    case AnimatorConditionMode::Equals: return v.i == static_cast<int>(std::lround(c.threshold));
    case AnimatorConditionMode::NotEqual: return v.i != static_cast<int>(std::lround(c.threshold));
    }
    return false;
}

// Clears triggers named by any condition, whatever its mode; bools keep their value.
void AnimatorParameters::ConsumeTriggers(const std::vector<AnimatorCondition>& conditions) {
    for (const auto& c : conditions) {
        auto it = m_Index.find(c.parameter);
        if (it != m_Index.end() && m_Values[it->second].type == AnimatorParameterType::Trigger)
            m_Values[it->second].b = false;
    }
}

} // namespace Engine
