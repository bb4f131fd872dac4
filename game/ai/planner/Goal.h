#pragma once
// What a creature wants the world to look like, and how much it wants it
// now. An authored asset: each creature plans with its own Clone().
#include <memory>
#include <utility>

#include "base/math/Vector2.h"
#include "game/ai/planner/StateData.h"
#include "game/ai/planner/WorldState.h"

namespace Emberwild::AI {

class Goal {
public:
    float m_Priority = 0.0f;         // the current priority; higher goals are planned first
    Engine::Vector2 m_PriorityRange; // x: while the goal's trigger is absent, y: while present
    StateData m_GoalState;           // the state the goal wants

    virtual ~Goal() = default;

    float Priority() const { return m_Priority; }
    StateData& GoalState() { return m_GoalState; }
    const StateData& GoalState() const { return m_GoalState; }

    // Fills the goal state and fixed values.
    virtual void OnStart() {}
    virtual void RecalculatePriority(WorldState& /*brain*/) {}

    virtual std::unique_ptr<Goal> Clone() const = 0;

    // The order goals are planned in, for every sort by priority (stable):
    // higher first, and a priority that is not a number below every number,
    // since it would otherwise break the ordering the sort relies on.
    static bool PlannedBefore(const Goal* a, const Goal* b);

protected:
    Goal() = default;
    Goal(const Goal&) = default;
    Goal& operator=(const Goal&) = default;

private:
    friend class PlanningJob;
    // True the first time it is asked: the planner warns once per goal about
    // a priority that is not a number.
    bool FirstUnorderedPriorityReport() { return !std::exchange(m_ReportedUnorderedPriority, true); }

    bool m_ReportedUnorderedPriority = false;
};

} // namespace Emberwild::AI
