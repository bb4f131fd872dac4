/*
 * Keeps two separate flags for a meal: one says it was completed, the other that its animation
 * still needs stopping.
 */
#pragma once
// Eats for m_EatTime seconds, then is fed.
#include "game/ai/planner/Action.h"

namespace Emberwild::AI::Actions {

class Eat : public Action {
public:
    float m_EatTime = 6.0f; // seconds

    void OnStart(WorldState& brain) override;
    void Activate(WorldState& brain) override;
    void OnUpdate(WorldState& brain) override;
    void OnDeactivation(WorldState& brain) override;
    bool IsDone(WorldState&) override { return m_IsDoneEating; }
    // Leaves m_Eating alone, so a reset during a meal does not keep StopEating from ending the
    // animation.
    void ResetValues() override {
        m_IsDoneEating = false;
        m_EatStartTime = 0.0f;
    }
    std::unique_ptr<Action> Clone() const override { return std::make_unique<Eat>(*this); }

private:
    void StopEating(WorldState& brain);

    bool m_IsDoneEating = false;
    bool m_Eating = false;
    float m_EatStartTime = 0.0f;
};

} // namespace Emberwild::AI::Actions
