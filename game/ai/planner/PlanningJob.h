#pragma once
// One planning request as a resumable job: the goals in order of priority,
// highest first (equal priorities keep their list order, a priority that is
// not a number comes last), each chained backwards through one working list
// of actions (see ChainSearch). The first goal whose chain is not empty and
// whose first action CanActivate gives the plan: the chain reversed, so the
// action taken last runs first.
//
// Stepped with a budget of examinations it gives the same plan, goal and
// total count as when run to the end in one step. A request that would need
// more than kMaxExaminations ends with no plan and a warning, so a bad action
// list costs a bounded slice and never a frozen frame.
//
// The goals, actions and brain must outlive the job: the brain owns the job
// and drops it before its goals and actions.
#include <cstdint>
#include <span>
#include <vector>

#include "game/ai/planner/Action.h"
#include "game/ai/planner/ActionQueue.h"
#include "game/ai/planner/ChainSearch.h"
#include "game/ai/planner/Goal.h"
#include "game/ai/planner/PlanningStatus.h"
#include "game/ai/planner/WorldState.h"

namespace Emberwild::AI {

class PlanningJob {
public:
    static constexpr std::int64_t kMaxExaminations = 65536;

    // Copies the lists (null entries are left out) and orders the goals by
    // their priority now.
    PlanningJob(std::span<Goal* const> goals, std::span<Action* const> actions, WorldState& brain);

    // Runs until done or until `budget` more examinations were made.
    PlanningStatus Step(std::int64_t budget);
    // Runs to the end.
    PlanningStatus Finish() { return Step(kMaxExaminations); }

    PlanningStatus Status() const { return m_Status; }
    // Done with a plan.
    bool Succeeded() const { return m_Selected != nullptr; }
    // The plan in execution order; empty unless it succeeded.
    ActionQueue& Plan() { return m_Plan; }
    // The goal the plan serves, or null.
    Goal* Selected() const { return m_Selected; }
    // Examinations made so far.
    std::int64_t Examinations() const { return m_Examinations; }

private:
    void OrderGoals();
    // Called once a goal's chain is complete; true when it gives the plan.
    bool Conclude(Goal& goal);
    void StopAtCap();

    WorldState& m_Brain;
    std::vector<Goal*> m_Goals;
    std::size_t m_NextGoal = 0;
    bool m_Searching = false;
    ChainSearch m_Search;
    std::int64_t m_Examinations = 0;
    PlanningStatus m_Status = PlanningStatus::Pending;
    ActionQueue m_Plan;
    Goal* m_Selected = nullptr;
};

} // namespace Emberwild::AI
