/*
 * Runs a creature's plan loop. Start clones the goals and actions and sets the first beliefs; from
 * then on each Step waits for a planning job, concludes it, asks for a new one or runs the head of
 * the queue. The queue holds raw pointers to the owned actions and fallback, so these must outlive
 * it. The fallback fills the queue when planning fails and gives way when it succeeds.
 */
#include "game/ai/brain/AIBrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ai/planner/PlanningBudget.h"
#include "game/multiplayer/NetworkService.h"

namespace Emberwild::AI {
namespace {

// Leaves out null entries, so the loops over the copies can call every item unchecked.
template <class T> std::vector<std::unique_ptr<T>> CloneAll(const std::vector<std::unique_ptr<T>>& assets) {
    std::vector<std::unique_ptr<T>> copies;
    for (const auto& asset : assets)
        if (asset) copies.push_back(asset->Clone());
    return copies;
}

template <class T> std::vector<T*> Pointers(const std::vector<std::unique_ptr<T>>& owned) {
    std::vector<T*> out;
    for (const auto& item : owned) out.push_back(item.get());
    return out;
}

} // namespace

// Only the authored setup is copied. The queue, job, current goal, beliefs and timers start fresh,
// since a copied queue would point at the other brain's actions.
AIBrain::AIBrain(const AIBrain& other)
    : AIBehaviour(other),
      m_AvailableActions(CloneAll(other.m_AvailableActions)),
      m_AvailableGoals(CloneAll(other.m_AvailableGoals)),
      m_Fallback(other.m_Fallback ? other.m_Fallback->Clone() : nullptr),
      m_MinPlanInterval(other.m_MinPlanInterval),
      m_MinGoalPriorityCheckInterval(other.m_MinGoalPriorityCheckInterval),
      m_Settings(other.m_Settings) {}

// The job points at the goals and actions: it goes first.
AIBrain::~AIBrain() { m_Job.reset(); }

void AIBrain::OnDestroy() {
    m_Job.reset();
    // Only an active head has begun something that must be ended; a queued action that was not
    // activated yet has not.
    if (Action* action = CurrentAction(); action && action->IsActive()) action->OnDeactivation(*this);
    m_ActionQueue.clear();
}

std::string AIBrain::ObjectName() const { return gameObject().name(); }

Action* AIBrain::CurrentAction() const { return m_ActionQueue.empty() ? nullptr : m_ActionQueue.front(); }

void AIBrain::Start() {
    if (!m_Settings) m_Settings = GetComponent<AISettings>();
    // The clones are made before OnStart, which writes into the actions.
    m_Fallback = m_Fallback ? m_Fallback->Clone() : nullptr;
    m_AvailableActions = CloneAll(m_AvailableActions);
    m_AvailableGoals = CloneAll(m_AvailableGoals);
    // All five beliefs exist, as false, before the first plan is made.
    for (const char* key : {"Is Player Dead", "Can Attack Player", "Player in sight", "Next To Food", "Is Hungry"})
        StateData::OverrideValue(key, false, m_WorldState);
    // Returning here or below leaves m_Started false, so Step does nothing at all and not even the
    // fallback runs.
    if (m_AvailableActions.empty()) {
        Engine::Log::Error("No actions set for " + ObjectName() + " entity");
        return;
    }
    if (m_AvailableGoals.empty()) {
        Engine::Log::Error("No goals set for " + ObjectName() + " entity");
        return;
    }
    for (auto& action : m_AvailableActions) {
        action->OnStart(*this);
        action->SetIsActive(false);
    }
    for (auto& goal : m_AvailableGoals) goal->OnStart();
    if (m_Fallback) {
        m_Fallback->OnStart(*this);
        m_Fallback->SetIsActive(false);
    }
    m_Started = true;
}

void AIBrain::Step() {
    if (!m_Started || !m_Settings || !m_Settings->IsMine()) return;
    // A plan still being made (the frame's budget ran out) waits its turn.
    if (m_Job) {
        // While the job is pending, no action is updated; the frame that concludes it also ends
        // here, and the new head starts on the next Step.
        if (m_Job->Status() == PlanningStatus::Pending) return;
        ConcludePlan();
        return;
    }
    const bool goalsChanged = IsReplanNeededBecauseOfGoals();
    const bool queueEmpty = m_ActionQueue.empty();
    if (queueEmpty || goalsChanged) Replan();
    // The frame that plans does not also start the plan's first action.
    if (queueEmpty || m_ActionQueue.empty()) return;
    RunHead();
}

void AIBrain::RunHead() {
    Action* action = m_ActionQueue.front();
    const float now = Engine::Time::time();
    // The second action may cut in ahead of an interruptible head. With the default interval, a
    // queued priority of 12 passes a head of 0 once more than 0.5 s have gone by since the last
    // plan or cut-in, provided it can activate.
    if (now - m_LastPlanTime > m_MinPlanInterval && action->IsInterruptable() && m_ActionQueue.size() > 1 &&
        m_ActionQueue[1]->Priority() > action->Priority() && m_ActionQueue[1]->CanActivate(*this)) {
        m_LastPlanTime = now;
        m_ActionQueue.pop_front();
        action = m_ActionQueue.front();
    }
    if (action->IsActive()) {
        if (!action->StillValid(*this)) {
            // A dropped action ends what it started (its bools), as a replaced one does.
            action->OnDeactivation(*this);
            action->SetIsActive(false);
            m_ActionQueue.clear();
            return;
        }
        action->OnUpdate(*this);
        if (action->IsDone(*this)) {
            action->OnCompletion(*this);
            action->SetIsActive(false);
            // Queue() hands the queue out for changes, so the front is popped only if it is still
            // the action that finished.
            if (!m_ActionQueue.empty() && m_ActionQueue.front() == action) m_ActionQueue.pop_front();
        }
        return;
    }
    if (action->CanActivate(*this)) {
        action->Activate(*this);
        action->SetIsActive(true);
    } else {
        // A refused head drops the whole plan; the next Step finds the queue empty and plans
        // again.
        m_ActionQueue.clear();
    }
}

bool AIBrain::IsReplanNeededBecauseOfGoals() {
    // An empty queue makes Step replan anyway, so no check is spent on it.
    if (m_AvailableGoals.empty() || m_ActionQueue.empty()) return false;
    const float now = Engine::Time::time();
    if (now - m_LastGoalPriorityCheckTime <= m_MinGoalPriorityCheckInterval) return false;
    m_LastGoalPriorityCheckTime = now;
    for (auto& goal : m_AvailableGoals) goal->RecalculatePriority(*this);
    // A stable sort keeps goals of equal rank in their order, so ties do not look like a change of
    // goal.
    std::stable_sort(m_AvailableGoals.begin(), m_AvailableGoals.end(),
                     [](const auto& a, const auto& b) { return Goal::PlannedBefore(a.get(), b.get()); });
    // m_CurrentGoal is the goal the last plan selected. If that was not the front one, each check
    // asks for a new plan.
    if (m_AvailableGoals.front().get() == m_CurrentGoal) return false;
    // A running fallback goes on unless a plan replaces it (ConcludePlan):
    // ending and restarting it each check would stop and start its walk for the others.
    if (Action* head = CurrentAction(); head && head != m_Fallback.get()) head->OnDeactivation(*this);
    return true;
}

void AIBrain::Replan() {
    // Clearing the flags sends the new plan's actions through CanActivate and Activate again. The
    // fallback is not in this list and keeps its flag.
    for (auto& action : m_AvailableActions) action->SetIsActive(false);
    m_ActionQueue.clear();
    const std::vector<Goal*> goals = Pointers(m_AvailableGoals);
    const std::vector<Action*> actions = Pointers(m_AvailableActions);
    m_Job = std::make_shared<PlanningJob>(goals, actions, *this);
    ++m_Plans;
    // Without a budget the plan is finished within this call; with one it may stay pending, and
    // Step concludes it later.
    if (PlanningBudget* budget = PlanningBudget::Current())
        budget->Request(m_Job);
    else
        m_Job->Finish();
    if (m_Job->Status() == PlanningStatus::Done) ConcludePlan();
}

void AIBrain::ConcludePlan() {
    // Moving the pointer out empties m_Job, so the next Step does not conclude the same job again.
    std::shared_ptr<PlanningJob> job = std::move(m_Job);
    m_ActionQueue = job->Plan();
    m_CurrentGoal = job->Selected();
    if (!job->Succeeded()) {
        FallBack();
        return;
    }
    // The fallback ends here, before the plan's first action activates, so its stop calls cannot
    // cancel the new action's movement.
    if (m_Fallback) {
        if (m_Fallback->IsActive()) m_Fallback->OnDeactivation(*this);
        m_Fallback->SetIsActive(false);
    }
    m_LastPlanTime = Engine::Time::time();
}

// The fallback is refused like any action that cannot start: a patrol with
// no points would otherwise run with nowhere to go.
void AIBrain::FallBack() {
    m_ActionQueue.clear();
    if (!m_Fallback) return;
    // A fallback that is already active is queued again without Activate, which would restart it.
    if (m_Fallback->IsActive()) return m_ActionQueue.push_back(m_Fallback.get());
    if (!m_Fallback->CanActivate(*this)) return;
    m_ActionQueue.push_back(m_Fallback.get());
    m_Fallback->Activate(*this);
    m_Fallback->SetIsActive(true);
}

void AIBrain::SendAnim(const std::string& method, bool hasState, bool state) {
    if (!m_Settings || !m_Settings->m_NetworkView) return;
    Net::NetworkView* view = m_Settings->m_NetworkView->View();
    Net::NetworkClient* client = NetworkService::Client();
    if (!view || !client || !client->IsMasterClient()) return;
    Net::Values args;
    // With hasState false the message goes out without arguments, as the attack does.
    if (hasState) args.emplace_back(state);
    client->Rpc(view->Id(), method, Net::RpcTarget::Others, std::move(args));
}

void AIBrain::PlayMoveAnim(const std::string& anim, bool state) {
    // Any name other than "Walk" is sent as running.
    SendAnim(anim == "Walk" ? "RpcWalkAnim" : "RpcRunAnim", true, state);
}

void AIBrain::PlayEatAnim(bool state) { SendAnim("RpcEatAnim", true, state); }

void AIBrain::PlayAttackAnim() { SendAnim("RpcAttackAnim", false, false); }

} // namespace Emberwild::AI
