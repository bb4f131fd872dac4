#pragma once
// Plays an AnimatorController on a scene object. It evaluates in LateUpdate,
// after every Update hook, so parameters set during Update act in the same
// frame, then delivers state exits, state enters and events in the order
// they happened, then one state update per playing state. Enter and exit go to the state's behaviours and to the
// object's AnimatorStateReceiver components; events go to the object's
// AnimationEventReceiver components (a warning names an event no component
// took). Unknown parameters, states and layers log a warning and change nothing.
#include "engine/animation/AnimatorPlayback.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine {

class Animator final : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    Animator(const Animator& o); // same controller and behaviours, fresh playback

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return m_Controller.get(); }

    template <class T, class... Args> T* AddBehaviour(int layer, std::string state, Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = b.get();
        m_Behaviours.push_back({layer, std::move(state), std::move(b)});
        return raw;
    }
    template <class T> T* GetBehaviour() const {
        for (const auto& b : m_Behaviours)
            if (T* t = dynamic_cast<T*>(b.behaviour.get())) return t;
        return nullptr;
    }

    bool HasParameter(const std::string& name) const;
    bool HasParameter(const std::string& name, AnimatorParameterType type) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    int layerCount() const;
    int GetLayerIndex(const std::string& name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    float speed() const { return m_Speed; }
    void SetSpeed(float speed);

    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    AnimatorStateInfo GetNextStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // Jumps to `state` at `normalizedTime` (1 = its end), at once.
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0.0f);
    // Steps the animator by `deltaTime` now (LateUpdate does this every frame).
    void Evaluate(float deltaTime);

    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Attached {
        int layer;
        std::string state;
        std::unique_ptr<StateMachineBehaviour> behaviour;
    };
    bool Ready(const char* operation) const;
    void Deliver(const std::vector<AnimatorHappening>& happened);
    // Poses the transforms of the tracks of each layer's playing state (the
    // cross-fade target once it is entered); unknown paths warn once.
    void ApplyTracks();
    Transform* BoundTransform(const std::string& path);
    void DeliverState(const AnimatorHappening& h, bool enter);
    void DeliverEvent(const AnimatorHappening& h);

    std::shared_ptr<const AnimatorController> m_Controller;
    std::unique_ptr<AnimatorPlayback> m_Playback;
    std::vector<Attached> m_Behaviours;
    std::set<std::string> m_WarnedEvents;
    std::map<std::string, Ref<Transform>> m_Bound;
    std::set<std::string> m_WarnedPaths;
    float m_Speed = 1.0f;
    bool m_Started = false;
};

} // namespace Engine
