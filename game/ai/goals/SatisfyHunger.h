#pragma once
// Ends hunger; its priority rises while the creature is hungry.
#include "game/ai/planner/Goal.h"

namespace Emberwild::AI::Goals {

class SatisfyHunger : public Goal {
public:
    void OnStart() override;
    void RecalculatePriority(WorldState& brain) override;
    std::unique_ptr<Goal> Clone() const override { return std::make_unique<SatisfyHunger>(*this); }
};

} // namespace Emberwild::AI::Goals
