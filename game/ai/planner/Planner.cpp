/*
 * Gives two blocking ways into the planner: a full planning request run to its end, and a single
 * backward-chaining step over a caller's list.
 */
#include "game/ai/planner/Planner.h"

#include <limits>

#include "game/ai/planner/ChainSearch.h"
#include "game/ai/planner/PlanningJob.h"

namespace Emberwild::AI {

bool Planner::Plan(std::span<Goal* const> availableGoals, std::span<Action* const> availableActions, WorldState& brain,
                   ActionQueue& plan, Goal*& selected) const {
    PlanningJob job(availableGoals, availableActions, brain);
    job.Finish();
    // The local job dies on return, so its queue is moved out; after a failure the caller's old
    // plan is replaced by an empty one.
    plan = std::move(job.Plan());
    selected = job.Selected();
    return job.Succeeded();
}

void Planner::FindActionThatMatchesState(const StateData& goalState, std::vector<Action*>& actions,
                                         std::vector<Action*>& related) const {
    ChainSearch search(actions);
    search.Begin(goalState);
    std::int64_t examined = 0;
    search.Run(std::numeric_limits<std::int64_t>::max(), examined);
    related.insert(related.end(), search.Related().begin(), search.Related().end());
    actions = search.Remaining();
}

} // namespace Emberwild::AI
