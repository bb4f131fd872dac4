/*
 * Checks an animator controller's definitions and samples the keys of transform tracks. Validate
 * collects every problem it finds as text instead of stopping at the first, going through the
 * parameters and then each layer with ValidateLayer; an empty result means these checks found
 * nothing. TransformTrack::Sample is independent of that and gives the Animator a pose for a time
 * in seconds.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Engine {

// Returns the first match, or null. The pointer leads into `parameters`, so it holds only until
// that vector changes.
const AnimatorParameter* AnimatorController::FindParameter(const std::string& parameterName) const {
    auto it =
        std::find_if(parameters.begin(), parameters.end(), [&](const auto& p) { return p.name == parameterName; });
    return it == parameters.end() ? nullptr : &*it;
}

namespace {

bool ConditionFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (mode) {
    // A trigger can only be tested for being set, so IfNot accepts Bool alone.
    case M::If: return type == T::Bool || type == T::Trigger;
    case M::IfNot: return type == T::Bool;
    case M::Greater:
    case M::Less: return type == T::Float || type == T::Int;
    case M::Equals:
    case M::NotEqual: return type == T::Int;
    }
    return false;
}

void ValidateLayer(const AnimatorController& c, const AnimatorLayerDef& layer, std::vector<std::string>& errors) {
    std::set<std::string> states;
    // All state names are gathered before the transitions are looked at, so a transition may name
    // any state of the layer.
    for (const auto& s : layer.states) {
        if (!states.insert(s.name).second)
            errors.push_back("layer '" + layer.name + "': duplicate state '" + s.name + "'");
        // Written as a negated comparison so that NaN fails too; isfinite then rules out infinity.
        if (!(s.length > 0.0f) || !std::isfinite(s.length))
            errors.push_back("state '" + s.name + "': length must be positive");
        const AnimatorParameter* sp = s.speedParameter.empty() ? nullptr : c.FindParameter(s.speedParameter);
        if (!s.speedParameter.empty() && (!sp || sp->type != AnimatorParameterType::Float))
            errors.push_back("state '" + s.name + "': speed parameter '" + s.speedParameter + "' is not a float");
    }
    if (layer.states.empty()) errors.push_back("layer '" + layer.name + "' has no states");
    // An empty default state is accepted; only a name that matches no state is an error.
    if (!layer.defaultState.empty() && !states.count(layer.defaultState))
        errors.push_back("layer '" + layer.name + "': unknown default state '" + layer.defaultState + "'");
    for (const auto& t : layer.transitions) {
        // An empty source means the transition can leave from any state.
        std::string label = "transition '" + (t.from.empty() ? std::string("any") : t.from) + "' -> '" + t.to + "'";
        if (!t.from.empty() && !states.count(t.from)) errors.push_back(label + ": unknown source state");
        if (!states.count(t.to)) errors.push_back(label + ": unknown target state");
        // Such a transition would have nothing to decide when it fires.
        if (!t.hasExitTime && t.conditions.empty()) errors.push_back(label + ": has neither conditions nor exit time");
        for (const auto& cond : t.conditions) {
            const AnimatorParameter* p = c.FindParameter(cond.parameter);
            if (!p)
                errors.push_back(label + ": unknown parameter '" + cond.parameter + "'");
            else if (!ConditionFits(cond.mode, p->type))
                errors.push_back(label + ": condition does not fit the type of '" + cond.parameter + "'");
        }
    }
}

} // namespace

std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> errors;
    std::set<std::string> names;
    for (const auto& p : parameters)
        if (!names.insert(p.name).second) errors.push_back("duplicate parameter '" + p.name + "'");
    if (layers.empty()) errors.push_back("controller '" + name + "' has no layers");
    for (const auto& layer : layers) ValidateLayer(*this, layer, errors);
    return errors;
}

// Expects keys in ascending time. Returns false, with `out` untouched, only when there are none.
bool TransformTrack::Sample(float time, TransformKey& out) const {
    if (keys.empty()) return false;
    // Before the first key its pose is held, with no extrapolation.
    if (time <= keys.front().time) {
        out = keys.front();
        return true;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const TransformKey& a = keys[i - 1];
        const TransformKey& b = keys[i];
        if (time > b.time) continue;
        const float span = b.time - a.time;
        // Fraction of the way from a to b: keys at 1 and 3 seconds sampled at 1.5 give 0.25. The
        // guard avoids dividing by a zero span.
        const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
        out = {time, Vector3::Lerp(a.localPosition, b.localPosition, t),
               Quaternion::Slerp(a.localRotation, b.localRotation, t)};
        return true;
    }
    // Past the last key its pose is held, and `out.time` is then that key's time, not the
    // requested one.
    out = keys.back();
    return true;
}

} // namespace Engine
