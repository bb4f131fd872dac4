#pragma once
// Authored animator data: parameters, layers, states, transitions and events.
// Content builds these as plain values; AnimatorPlayback evaluates them.
// Times: state length in seconds at speed 1; normalised time 0..1 is one
// pass through a state; transition durations are in seconds.
#include <string>
#include <vector>

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode {
    If,       // bool true or trigger set
    IfNot,    // bool false
    Greater,  // float or int strictly above threshold
    Less,     // float or int strictly below threshold
    Equals,   // int equal to threshold
    NotEqual, // int not equal to threshold
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

// Calls the operation named `function` on the animated object's components
// when playback crosses `normalizedTime` (0..1) of its state.
struct AnimationEventDef {
    float normalizedTime = 0.0f;
    std::string function;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

// A keyed local pose of one transform, bound by its path of names from the
// animated object ('/' between names; empty is the object itself). Keys are
// in seconds of the state at speed 1, in time order; between keys the pose
// is interpolated, outside them it holds the nearest key.
struct TransformKey {
    float time = 0.0f;
    Vector3 localPosition;
    Quaternion localRotation = Quaternion::Identity();
};

struct TransformTrack {
    std::string path;
    std::vector<TransformKey> keys;

    // The pose at `time` seconds; false without keys.
    bool Sample(float time, TransformKey& out) const;
};

struct AnimatorStateDef {
    std::string name;
    float length = 1.0f;        // seconds at speed 1 (> 0)
    float speed = 1.0f;         // multiplier
    std::string speedParameter; // optional float parameter multiplying the speed
    bool loop = false;
    std::string tag;
    std::vector<AnimationEventDef> events;
    std::vector<TransformTrack> tracks; // poses this state drives while it plays
};

struct AnimatorTransitionDef {
    std::string from; // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions; // all must hold
    bool hasExitTime = false;
    float exitTime = 1.0f;            // normalised time of `from` before which the transition waits
    float duration = 0.0f;            // seconds of cross-fade; 0 switches at once
    bool canTransitionToSelf = false; // for any-state transitions
};

struct AnimatorLayerDef {
    std::string name;
    float defaultWeight = 1.0f;
    std::string defaultState; // empty: the first state
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerDef> layers;

    const AnimatorParameter* FindParameter(const std::string& parameterName) const;
    // Every authoring fault found (duplicate names, unknown states or
    // parameters, conditions that do not fit the parameter type, lengths
    // that are not positive); empty when the controller is sound.
    std::vector<std::string> Validate() const;
};

} // namespace Engine
