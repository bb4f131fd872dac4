#pragma once
// Evaluation of an AnimatorController over time: which state each layer is
// in, how far through it, cross-fades, and what happened during a step
// (states entered and left, events crossed). Plain data in, plain data out;
// the Animator component turns the happenings into calls on components.
//
// Per layer and step: advance the playing states, report the events crossed
// in (previous, current] normalised time, finish a cross-fade whose duration
// has passed, then take at most one transition (any-state ones first, then
// those of the current state, in authored order). A transition consumes the
// triggers its conditions used.
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorParameters.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct AnimatorStateInfo {
    const AnimatorStateDef* state = nullptr; // null when the layer has none
    float normalizedTime = 0.0f;             // grows past 1 on states that do not loop
    float length = 0.0f;                     // seconds at speed 1
    float speed = 0.0f;                      // effective rate, state speed x parameter x animator speed
    bool IsName(const std::string& name) const { return state && state->name == name; }
    bool IsTag(const std::string& tag) const { return state && state->tag == tag; }
    const std::string& name() const;
};

struct AnimatorHappening {
    enum class Kind { StateEnter, StateExit, Event };
    Kind kind;
    int layer;
    const AnimatorStateDef* state;
    const AnimationEventDef* event = nullptr; // Event only
};

class AnimatorPlayback {
public:
    explicit AnimatorPlayback(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController& controller() const { return *m_Controller; }
    AnimatorParameters& parameters() { return m_Parameters; }
    const AnimatorParameters& parameters() const { return m_Parameters; }

    // Enters the default state of every layer.
    void Start(std::vector<AnimatorHappening>& out);
    void Update(float deltaTime, std::vector<AnimatorHappening>& out);
    // Jumps to `state` on `layer` at `normalizedTime` (1 = its end), ending
    // any cross-fade. Unknown states and layers log a warning and do nothing.
    void Play(const std::string& state, int layer, float normalizedTime, std::vector<AnimatorHappening>& out);

    int layerCount() const { return static_cast<int>(m_Layers.size()); }
    int GetLayerIndex(const std::string& name) const; // -1 when missing
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight); // clamped to 0..1
    float speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }

    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    AnimatorStateInfo GetNextStateInfo(int layer) const; // the cross-fade target, if any
    bool IsInTransition(int layer) const;

private:
    struct Playing {
        const AnimatorStateDef* state = nullptr;
        float time = 0.0f; // normalised
    };
    struct Layer {
        const AnimatorLayerDef* def;
        float weight;
        Playing current, next;
        float fadeElapsed = 0.0f, fadeDuration = 0.0f;
    };

    float Rate(const AnimatorStateDef& state) const;
    void Advance(int layerIndex, Playing& playing, float deltaTime, std::vector<AnimatorHappening>& out);
    void Enter(int layerIndex, Playing& slot, const AnimatorStateDef* state, float time,
               std::vector<AnimatorHappening>& out);
    bool TryTransition(int layerIndex, float previousTime, std::vector<AnimatorHappening>& out);
    bool TransitionReady(const Layer& layer, const AnimatorTransitionDef& t, float previousTime) const;
    const AnimatorStateDef* FindState(const Layer& layer, const std::string& name) const;
    AnimatorStateInfo Info(const Playing& playing) const;

    std::shared_ptr<const AnimatorController> m_Controller;
    AnimatorParameters m_Parameters;
    std::vector<Layer> m_Layers;
    float m_Speed = 1.0f;
};

} // namespace Engine
