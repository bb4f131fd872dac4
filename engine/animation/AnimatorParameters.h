#pragma once
// Current values of a controller's parameters. Setting or reading a name the
// controller does not have, or with the wrong type, changes nothing and logs
// a warning the first time for that name (gameplay may set it every frame).
#include "engine/animation/AnimatorController.h"

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class AnimatorParameters {
public:
    explicit AnimatorParameters(const AnimatorController& controller);

    bool Has(const std::string& name) const { return m_Index.count(name) != 0; }
    bool Has(const std::string& name, AnimatorParameterType type) const;

    void SetFloat(const std::string& name, float value);
    // Moves towards `target` with a critically damped spring of `dampTime`
    // seconds, one step of `deltaTime`; the spring's speed is kept per parameter.
    void SetFloat(const std::string& name, float target, float dampTime, float deltaTime);
    void SetInteger(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const; // triggers read as set or not

    bool Holds(const AnimatorCondition& condition) const;
    // Clears the triggers a transition used, so each set fires one transition.
    void ConsumeTriggers(const std::vector<AnimatorCondition>& conditions);

private:
    struct Value {
        AnimatorParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
        float velocity = 0.0f; // damping state
    };
    Value* Find(const std::string& name, AnimatorParameterType type, bool orTrigger = false);
    const Value* Find(const std::string& name, AnimatorParameterType type, bool orTrigger = false) const;

    std::vector<Value> m_Values;
    std::unordered_map<std::string, std::size_t> m_Index;
    mutable std::set<std::string> m_Warned;
};

} // namespace Engine
