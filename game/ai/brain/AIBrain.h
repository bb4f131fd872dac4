#pragma once
// A creature's mind: keeps its beliefs, asks the planner (within the
// world's planning budget) for a queue of actions and runs the head of the
// queue frame by frame. Only the device that runs the creature (AISettings)
// does any of it. Goals and actions are authored assets: the brain runs its
// own copies, so creatures never share their state.
#include <memory>
#include <string>
#include <vector>

#include "game/ai/brain/AISettings.h"
#include "game/ai/planner/Action.h"
#include "game/ai/planner/ActionQueue.h"
#include "game/ai/planner/Goal.h"
#include "game/ai/planner/PlanningJob.h"
#include "game/ai/planner/StateData.h"
#include "game/ai/planner/WorldState.h"
#include "game/core/AIBehaviour.h"

namespace Emberwild::AI {

class AIBrain : public AIBehaviour, public WorldState {
public:
    std::vector<std::unique_ptr<Action>> m_AvailableActions;
    std::vector<std::unique_ptr<Goal>> m_AvailableGoals;
    std::unique_ptr<Action> m_Fallback;
    float m_MinPlanInterval = 0.5f;              // seconds after a plan before a queued action may cut in
    float m_MinGoalPriorityCheckInterval = 0.5f; // seconds between goal priority checks
    Engine::Ref<AISettings> m_Settings;

    AIBrain() = default;
    AIBrain(const AIBrain& other);
    ~AIBrain() override;

    // The brain behind an action's world state (brains are the only ones that run actions).
    static AIBrain& Of(WorldState& state) { return static_cast<AIBrain&>(state); }

    StateData& State() override { return m_WorldState; }
    std::string ObjectName() const override;

    AISettings* Settings() const { return m_Settings.Get(); }
    EntityAnimation* Animation() const { return m_Settings ? &m_Settings->Animation() : nullptr; }
    ActionQueue& Queue() { return m_ActionQueue; }
    Goal* CurrentGoal() const { return m_CurrentGoal; }
    Action* Fallback() const { return m_Fallback.get(); }
    // The action running now, or null.
    Action* CurrentAction() const;
    long long Plans() const { return m_Plans; }

    // The messages that keep the other devices' animators in step; sent by the master only.
    void PlayMoveAnim(const std::string& anim, bool state);
    void PlayEatAnim(bool state);
    void PlayAttackAnim();

    // One frame of the brain (Update runs it).
    void Step();

protected:
    void Start() override;
    void Update() override { Step(); }
    void OnDestroy() override;

private:
    bool IsReplanNeededBecauseOfGoals();
    void Replan();
    void ConcludePlan();
    void FallBack();
    void RunHead();
    void SendAnim(const std::string& method, bool hasState, bool state);

    ActionQueue m_ActionQueue;
    Goal* m_CurrentGoal = nullptr;
    StateData m_WorldState;
    std::shared_ptr<PlanningJob> m_Job;
    float m_LastPlanTime = -1e9f;
    float m_LastGoalPriorityCheckTime = -1e9f;
    bool m_Started = false;
    long long m_Plans = 0;
};

} // namespace Emberwild::AI
