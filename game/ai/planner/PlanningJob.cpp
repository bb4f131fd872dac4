/*
 * Turns goals and actions into a plan in slices. Each Step resumes where the last one stopped: it
 * begins a chain for the next goal, runs it within the budget, and lets Conclude accept it or move
 * on to the following goal.
 */
#include "game/ai/planner/PlanningJob.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace Emberwild::AI {

namespace {

template <class T> std::vector<T*> WithoutNulls(std::span<T* const> items) {
    std::vector<T*> copy;
    copy.reserve(items.size());
    for (T* item : items)
        if (item) copy.push_back(item);
    return copy;
}

} // namespace

PlanningJob::PlanningJob(std::span<Goal* const> goals, std::span<Action* const> actions, WorldState& brain)
    : m_Brain(brain), m_Goals(WithoutNulls(goals)), m_Search(WithoutNulls(actions)) {
    OrderGoals();
}

void PlanningJob::OrderGoals() {
    for (Goal* goal : m_Goals)
        if (std::isnan(goal->Priority()) && goal->FirstUnorderedPriorityReport())
            Engine::Log::Warning("[Planner] - A goal of " + m_Brain.ObjectName() +
                                 " has a priority that is not a number; it is planned last");
    std::stable_sort(m_Goals.begin(), m_Goals.end(), Goal::PlannedBefore);
}

PlanningStatus PlanningJob::Step(std::int64_t budget) {
    std::int64_t left = std::max<std::int64_t>(budget, 0);
    while (m_Status == PlanningStatus::Pending) {
        if (!m_Searching) {
            if (m_NextGoal == m_Goals.size()) {
                m_Status = PlanningStatus::Done;
                break;
            }
            m_Search.Begin(m_Goals[m_NextGoal]->GoalState());
            m_Searching = true;
        }
        // The smaller of budget and cap limits the run: after 65000 examinations, a budget of 4096
        // still allows only 536.
        const std::int64_t capLeft = kMaxExaminations - m_Examinations;
        std::int64_t examined = 0;
        const bool complete = m_Search.Run(std::min(left, capLeft), examined);
        m_Examinations += examined;
        left -= examined;
        if (!complete) {
            // Out of budget leaves m_Searching set, so the next Step continues this chain instead
            // of beginning it again. A chain that completes on exactly the last allowed
            // examination still counts, because the cap is tested only for incomplete ones.
            if (m_Examinations == kMaxExaminations) StopAtCap();
            break;
        }
        m_Searching = false;
        if (Conclude(*m_Goals[m_NextGoal++])) m_Status = PlanningStatus::Done;
    }
    return m_Status;
}

bool PlanningJob::Conclude(Goal& goal) {
    const std::vector<Action*>& related = m_Search.Related();
    if (related.empty()) return false;
    // The chain grows from the goal backwards, so its last entry is the one that runs first.
    Action* first = related.back();
    if (!first->CanActivate(m_Brain)) return false;
    m_Plan.assign(related.rbegin(), related.rend());
    m_Selected = &goal;
    return true;
}

void PlanningJob::StopAtCap() {
    Engine::Log::Warning("[Planner] - Planning stopped after " + std::to_string(kMaxExaminations) +
                         " steps; check the actions of " + m_Brain.ObjectName());
    m_Status = PlanningStatus::Done;
}

} // namespace Emberwild::AI
