#pragma once
// The planner of one brain: stateless, so a plan depends only on its inputs.
// Plan runs a PlanningJob to the end at once; a brain that shares the
// frame's planning budget with others steps the job itself instead.
#include <span>
#include <vector>

#include "game/ai/planner/Action.h"
#include "game/ai/planner/ActionQueue.h"
#include "game/ai/planner/Goal.h"
#include "game/ai/planner/WorldState.h"

namespace Emberwild::AI {

class Planner {
public:
    // `plan` becomes a new queue in execution order and `selected` the goal
    // it serves; on failure the queue is empty and `selected` null. `brain`
    // is what CanActivate of a plan's first action is asked with.
    bool Plan(std::span<Goal* const> availableGoals, std::span<Action* const> availableActions, WorldState& brain,
              ActionQueue& plan, Goal*& selected) const;

    // One backward-chaining step (see ChainSearch): appends what it takes
    // to `related` and removes it from `actions`. Unlike Plan it has no cap
    // on examinations, so it is for authored lists, not for every frame.
    void FindActionThatMatchesState(const StateData& goalState, std::vector<Action*>& actions,
                                    std::vector<Action*>& related) const;
};

} // namespace Emberwild::AI
