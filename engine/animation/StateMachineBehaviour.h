#pragma once
// Code attached to one animator state (a looping reload, a weapon switch
// timed with the animation). Added with Animator::AddBehaviour; each copy of
// an animator gets its own copy of its behaviours.
#include "engine/animation/AnimatorPlayback.h"

#include <memory>

namespace Engine {

class Animator;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    // Every evaluated frame while the state plays (also during a cross-fade).
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual std::unique_ptr<StateMachineBehaviour> Clone() const = 0;
};

// Implements Clone for a copyable behaviour: struct Reload : StateBehaviour<Reload> {...}.
template <class Derived> class StateBehaviour : public StateMachineBehaviour {
public:
    std::unique_ptr<StateMachineBehaviour> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// Components on the animated object that hear its events and state changes.
struct AnimationEvent {
    std::string function;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    AnimatorStateInfo state;
    int layer = 0;
};

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    // Returns true when `event.function` names an operation of this component.
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

class AnimatorStateReceiver {
public:
    virtual ~AnimatorStateReceiver() = default;
    virtual void OnAnimatorStateEnter(const AnimatorStateInfo&, int /*layer*/) {}
    virtual void OnAnimatorStateExit(const AnimatorStateInfo&, int /*layer*/) {}
};

} // namespace Engine
