#pragma once
// Something a creature can do: what must hold before (preconditions), what
// it brings about (effects), and the operations the brain runs it through.
// An authored asset: each creature runs its own Clone(). The defaults below
// are what an action that does not override them gets.
#include <memory>

#include "game/ai/planner/ActionRepeatType.h"
#include "game/ai/planner/StateData.h"
#include "game/ai/planner/WorldState.h"

namespace Emberwild::AI {

class Action {
public:
    int m_Priority = 0;             // decides whether a queued action may cut in
    bool m_IsInterruptable = false; // the next queued action may cut it short
    ActionRepeatType m_RepeatType = ActionRepeatType::Single;
    bool m_IsActive = false; // the action is running
    StateData m_Preconditions;
    StateData m_Effects;

    virtual ~Action() = default;

    int Priority() const { return m_Priority; }
    bool IsInterruptable() const { return m_IsInterruptable; }
    ActionRepeatType RepeatType() const { return m_RepeatType; }
    bool IsActive() const { return m_IsActive; }
    void SetIsActive(bool active) { m_IsActive = active; }
    StateData& Preconditions() { return m_Preconditions; }
    const StateData& Preconditions() const { return m_Preconditions; }
    StateData& Effects() { return m_Effects; }
    const StateData& Effects() const { return m_Effects; }

    // Once, when the brain starts: fills fields, preconditions and effects.
    virtual void OnStart(WorldState& /*agent*/) {}
    // Every frame while active.
    virtual void OnUpdate(WorldState& /*agent*/) {}
    // When done: the effects become beliefs, unless the action repeats.
    virtual void OnCompletion(WorldState& agent);
    virtual bool CanActivate(WorldState& /*brain*/) { return true; }
    virtual bool StillValid(WorldState& /*brain*/) { return true; }
    virtual void Activate(WorldState& /*brain*/) {}
    // The action is abandoned or replaced.
    virtual void OnDeactivation(WorldState& /*brain*/) {}
    virtual bool IsDone(WorldState& /*brain*/) { return false; }
    // Clears per-run fields.
    virtual void ResetValues() {}

    virtual std::unique_ptr<Action> Clone() const = 0;

protected:
    Action() = default;
    Action(const Action&) = default;
    Action& operator=(const Action&) = default;
};

} // namespace Emberwild::AI
